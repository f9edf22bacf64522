// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_name_title.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(FileNameTitle, NameWithoutItsExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/Storage Card/Music/Song.mp3", "Song"},
      {"/home/me/Music/Band - Album/01 Intro.wav", "01 Intro"},
      {"/home/me/Music/Motörhead.mp3", "Motörhead"},
      {"/home/me/Music/Ab.äöü", "Ab"},  // characters, not bytes
      {"/home/me/x.mp3", "x"},
      {"/home/me/.mp", ""},
      {"/Song.mp3", ""},  // no '/' at index 2 or later
      {"Song.mp3", ""},
  };
  for (auto [path, title] : cases) EXPECT_EQ(fileNameTitle(path), title) << path;
}

}  // namespace
}  // namespace kiv
