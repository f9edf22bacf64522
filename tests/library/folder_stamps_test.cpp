// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/folder_stamps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "library/temp_tree.h"

namespace kiv::test {
namespace {

// Enough folders for the paths to be split between threads, in walk order
// under a few parents, with paths that are no folder among them.
TEST(FolderStamps, EachPathGetsItsOwnStampOrNone) {
  TempTree tree;
  std::vector<std::string> paths = {"/", tree.root(), tree.file("a file"), tree.path("missing"),
                                    tree.path("missing/below")};
  for (int parent = 0; parent < 3; ++parent) {
    const std::string folder = tree.path("P" + std::to_string(parent));
    mkdir(folder.c_str(), 0755);
    paths.push_back(folder);
    for (int child = 0; child < 1200; ++child) {
      paths.push_back(folder + "/" + std::to_string(child));
      mkdir(paths.back().c_str(), 0755);
    }
  }
  std::vector<std::string_view> views(paths.begin(), paths.end());
  const FolderStamps got = stampFolders(views);
  ASSERT_EQ(got.stamps.size(), paths.size());
  ASSERT_EQ(got.known.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    FolderStamp expected;
    const bool isFolder = folderStampOf(paths[i], expected);
    ASSERT_EQ(bool(got.known[i]), isFolder) << paths[i];
    if (isFolder) {
      ASSERT_EQ(got.stamps[i], expected) << paths[i];
    }
  }
  EXPECT_FALSE(got.known[2]);
  EXPECT_FALSE(got.known[4]);
}

}  // namespace
}  // namespace kiv::test
