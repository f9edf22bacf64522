// SPDX-License-Identifier: GPL-3.0-or-later
// A throw-away folder tree for library tests, removed afterwards.
#pragma once

#include "support/temp_dir.h"  // readFile

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kiv::test {

// Makes a uniquely named directory under the system's temporary folder and places relative names
// below it. The creating helpers make missing parents first, so tests need no setup order. Copying
// is disabled because two owners would delete the same directory.
class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiv-lib-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
  }
  ~TempTree() {
    std::error_code ec;
    // A test may have taken away the root's permissions, which would block the removal. The
    // error_code overloads report errors without throwing from the destructor.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }

  // Creates the file (and its folders) and returns its full path.
  std::string file(const std::string& rel, const std::string& content = "x") const {
    std::filesystem::path p = path(rel);
    std::filesystem::create_directories(p.parent_path());
    // Old content is replaced, and the temporary stream closes here, so the text is written before
    // the path is returned.
    std::ofstream(p) << content;
    return p.string();
  }
  std::string folder(const std::string& rel) const {
    std::filesystem::create_directories(path(rel));
    return path(rel);
  }
  std::string link(const std::string& rel, const std::string& target) const {
    std::filesystem::path p = path(rel);
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::create_symlink(target, p);
    return p.string();
  }

 private:
  std::string root_;
};

}  // namespace kiv::test
