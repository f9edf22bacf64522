// SPDX-License-Identifier: GPL-3.0-or-later
// The endings that count as music, and the files outside the program that
// must name the same types: the desktop entry and the AppStream metadata.
#include "base/music_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace kiv {
namespace {

TEST(MusicFile, KnowsEveryEndingInEitherCase) {
  for (const char* name :
       {"a.mp3", "b.MP3", "c.Mp2", "d.wma", "e.WMA", "f.wav", "g.WaV", ".mp3", "x.y.mp3", "a.flac",
        "b.FLAC", "c.ogg", "d.Oga", "e.opus", "f.OPUS", "g.m4a", "h.M4A", "x.mp3.flac", ".flac"}) {
    EXPECT_TRUE(isMusicFile(name)) << name;
  }
  for (const char* name : {"mp3", "flac", "lac", "a.mp4", "a.mp3.txt", "a_mp3", "a.wmv", "a.MP 3", "",
                           "a.fla", "a_flac", "a.aac", "a.m4b", "a.oggx", "a.opu", "a.spx", "a.flac "}) {
    EXPECT_FALSE(isMusicFile(name)) << name;
  }
}

std::string sourceFile(const std::string& name) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good()) << name;
  return text.str();
}

std::multiset<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
       ++it)
    found.insert((*it)[1]);
  return found;
}

TEST(MusicFile, TheDesktopEntryAndTheAppStreamDataNameTheTypesOfTheTable) {
  std::multiset<std::string> table;
  for (std::string_view type : musicMimeTypes()) table.insert(std::string(type));
  ASSERT_EQ(table.count("audio/flac"), 1u);

  std::string entry = sourceFile("data/kiv.desktop");
  std::smatch line;
  ASSERT_TRUE(std::regex_search(entry, line, std::regex("\nMimeType=([^\n]*)")));
  std::multiset<std::string> desktop = matches(line[1].str(), std::regex("([^;]+);"));
  // Folders open too: a folder is played from its first song.
  EXPECT_EQ(desktop.count("inode/directory"), 1u);
  desktop.erase("inode/directory");
  EXPECT_EQ(desktop, table);

  std::string metainfo = sourceFile("data/org.kiv.KIV.metainfo.xml");
  EXPECT_EQ(matches(metainfo, std::regex("<mediatype>([^<]*)</mediatype>")), table);
}

}  // namespace
}  // namespace kiv
