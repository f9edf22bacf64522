// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "library/list_commands.h"

namespace kiv {
namespace {

// The demo library is what a first run shows; it must hold six albums and
// keep its hidden one out of sight.
TEST(DemoLibrary, HoldsSixAlbumsAndHidesOne) {
  std::string demo = KIV_BINARY_DIR "/demo-music";
  if (!std::filesystem::is_directory(demo)) GTEST_SKIP() << "demo library not built";
  std::ostringstream folders, songs, err;
  ASSERT_EQ(listFoldersCommand(demo, folders, err), 0);
  EXPECT_EQ(folders.str(), demo + "/Artists/Quiet Trio/Live Session\n" + demo +
                               "/Chansons d'\xC3\x89t\xC3\xA9\n" + demo + "/Embedded Art\n" + demo +
                               "/Evening Chords\n" + demo + "/Morning Tones\n" + demo +
                               "/Plain Sines\n");
  ASSERT_EQ(listSongsCommand(demo, songs, err), 0);
  std::string list = songs.str();
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 18);
  EXPECT_EQ(list.find("Hidden"), std::string::npos);
  EXPECT_NE(list.find("/Plain Sines/04 Raw.wav\n"), std::string::npos);
}

}  // namespace
}  // namespace kiv
