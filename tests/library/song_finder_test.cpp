// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/song_finder.h"

#include <gtest/gtest.h>

#include <map>

#include "library/find_text.h"
#include "library/temp_tree.h"

namespace kiv {
namespace {

TEST(FindText, FoldsCaseAccentsAndMarks) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"ABBA Gold", "abba gold"},
      {"Beyoncé", "beyonce"},
      {"BEYONCÉ", "beyonce"},
      {"Beyonce\xCC\x81", "beyonce"},  // decomposed: e and a combining acute
      {"Straße", "strasse"},
      {"Œuvre Æther Øresund", "oeuvre aether oresund"},
      {"Dvořák Łódź", "dvorak lodz"},
      {"Ἀθήνα ΆΣΜΑ", "ἀθηνα ασμα"},  // tonos goes, other Greek marks stay letters
      {"Ёлка", "елка"},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
  };
  for (const auto& c : cases) EXPECT_EQ(foldedText(c.text), c.folded) << c.text;
}

TEST(FindText, WordsSplitAtAnySpace) {
  EXPECT_EQ(foldedWords("  Led\tZEPPELIN\xC2\xA0iv "),
            (std::vector<std::string>{"led", "zeppelin", "iv"}));
  EXPECT_TRUE(foldedWords(" \n ").empty());
}

const PathList& library() {
  static const PathList songs = {
      "/m/Abba/Gold/01 Dancing Queen.mp3",       // 0
      "/m/Abba/Gold/02 Knowing Me.mp3",          // 1
      "/m/Björk/Début/01 Human Behaviour.flac",  // 2
      "/m/Björk/Début/02 Crying.flac",           // 3
      "/m/Various/CD1/track01.mp3",              // 4: its title only in the cache
      "/m/Various/CD1/track02.mp3",              // 5
      "/m/Loose.ogg",                            // 6: at the root
  };
  return songs;
}

// The cache files' contents, by folder.
void tagsOf(const std::string& folder, FolderNames& names, std::vector<TrackRow>& titles) {
  if (folder == "/m/Various/CD1") {
    names = {"Summer Hits", "Various Artists"};
    titles = {{"Águas de Março", 0}, {"Crying in the Rain", 0}};
  }
}

TEST(SongFinder, MatchesEveryWordAnywhereInOrder) {
  SongFinder finder;
  finder.build(library(), tagsOf);
  const struct {
    const char* typed;
    std::vector<uint32_t> rows;
  } cases[] = {
      {"", {0, 1, 2, 3, 4, 5, 6}},
      {"   ", {0, 1, 2, 3, 4, 5, 6}},
      {"queen", {0}},
      {"QUEEN", {0}},
      {"abba", {0, 1}},       // the artist folder
      {"gold knowing", {1}},  // album folder and name
      {"knowing gold", {1}},  // any order
      {"bjork", {2, 3}},      // accents typed or not
      {"début human", {2}},
      {"crying", {3, 5}},               // a name, a cached title
      {"aguas marco", {4}},             // a cached title, folded
      {"summer", {4, 5}},               // the cached album
      {"various artists crying", {5}},  // the cached artist
      {"loose", {6}},
      {"queen zzz", {}},  // every word must match
      {"mp3", {}},        // the extension is not shown
      {"gold\nqueen", {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(finder.find(c.typed), c.rows) << c.typed;
}

TEST(SongFinder, NarrowingAndWideningGiveTheSameAsAFreshSearch) {
  SongFinder finder;
  finder.build(library(), tagsOf);
  const char* steps[] = {"c", "cr", "cry", "cry ", "cry r", "cry", "c", "", "q", "qx", "q"};
  for (const char* typed : steps) {
    SongFinder fresh;
    fresh.build(library(), tagsOf);
    EXPECT_EQ(finder.find(typed), fresh.find(typed)) << typed;
  }
}

TEST(SongFinder, KnowsTheListItWasBuiltFrom) {
  SongFinder finder;
  PathList songs = library();
  finder.build(songs, nullptr);
  EXPECT_TRUE(finder.builtFrom(songs));
  songs.push_back("/m/New.mp3");
  EXPECT_FALSE(finder.builtFrom(songs));
  EXPECT_TRUE(finder.find("summer").empty());  // no tags were given
}

TEST(SongFinder, AListMadeAfterTheIndexedOneIsGoneIsNotTakenForIt) {
  SongFinder finder;
  {
    const PathList gone = {"/m/a/1.mp3", "/m/a/2.mp3"};
    finder.build(gone, nullptr);
  }
  // Of the same size, it could be given the freed list's memory.
  const PathList next = {"/m/b/1.mp3", "/m/b/2.mp3"};
  EXPECT_FALSE(finder.builtFrom(next));
}

TEST(SongFinder, ReadsTheFoldersCacheFiles) {
  test::TempTree tree;
  const std::string album = tree.path("Artist/Album");
  tree.file("Artist/Album/1.mp3");
  ASSERT_TRUE(writeFolderNameCache(album + "/kiv1.tag", {"Großes Album", "Die Ärzte"}));
  ASSERT_TRUE(writeTrackListCache(album + "/kiv2.tag", {{"Erstes Lied", 10}, {"Zweites", 20}}));
  const PathList songs = {album + "/1.mp3", album + "/2.mp3", tree.path("Other/3.mp3")};
  SongFinder finder;
  finder.build(songs, readCachedFolderTags);
  EXPECT_EQ(finder.find("grosses arzte zweites"), std::vector<uint32_t>{1});
  EXPECT_EQ(finder.find("lied"), std::vector<uint32_t>{0});
  EXPECT_EQ(finder.find("other"), std::vector<uint32_t>{2});  // a folder without cache files
}

}  // namespace
}  // namespace kiv
