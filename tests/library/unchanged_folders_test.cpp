// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/unchanged_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "library/temp_tree.h"

namespace kiv::test {
namespace {

// Enough folders for the records to be split between threads, in walk
// order under a few parents, with a changed stamp, a file and missing
// folders among them.
TEST(UnchangedFolders, EachRecordIsCheckedAgainstItsOwnFolder) {
  TempTree tree;
  std::vector<std::string> paths = {"/", tree.root(), tree.file("a file"), tree.path("missing"),
                                    tree.path("missing/below")};
  for (int parent = 0; parent < 3; ++parent) {
    paths.push_back(tree.path("P" + std::to_string(parent)));
    mkdir(paths.back().c_str(), 0755);
    for (int child = 0; child < 1200; ++child) {
      paths.push_back(tree.path("P" + std::to_string(parent) + "/" + std::to_string(child)));
      mkdir(paths.back().c_str(), 0755);
    }
  }
  std::vector<FolderRecord> records(paths.size());
  std::vector<uint8_t> expected(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    records[i].path = paths[i];
    expected[i] = folderStampOf(paths[i], records[i].stamp);
  }
  const size_t changed = paths.size() - 7;
  records[changed].stamp.modifiedNs += 1;
  expected[changed] = 0;
  records[2].stamp = records[1].stamp;  // the file under a folder's stamp
  EXPECT_EQ(unchangedFolders(records), expected);
  EXPECT_EQ(expected[2], 0);
  EXPECT_EQ(expected[6], 1);
}

}  // namespace
}  // namespace kiv::test
