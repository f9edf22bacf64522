// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/path.h"

#include <climits>
#include <cstdlib>

namespace kiv {

// Cuts, joins and normalises paths as text; absoluteFolderPath alone asks the file system, and
// then only for a path with a ".." part. The joining rule lives in childPath, which folderPattern
// reuses with "*" as the name. A path without a folder and one that cannot be made absolute both
// give "", and childPath would turn that into a path at the root.
std::string folderOfPath(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string childPath(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  if (path != "/") path.push_back('/');
  path.append(name);
  return path;
}

std::string folderPattern(std::string_view folder) { return childPath(folder, "*"); }

std::string absoluteFolderPath(std::string_view path, std::string_view cwd) {
  std::string joined;
  if (path.empty()) return {};
  if (path.front() != '/') {
    if (cwd.empty() || cwd.front() != '/') return {};
    joined.append(cwd).push_back('/');
  }
  joined.append(path);

  std::string out;
  bool hasParentPart = false;
  size_t i = 0;
  while (i < joined.size()) {
    while (i < joined.size() && joined[i] == '/') ++i;
    size_t end = joined.find('/', i);
    if (end == std::string::npos) end = joined.size();
    std::string_view part(joined.data() + i, end - i);
    i = end;
    // "/a//./b/" comes out as "/a/b": the trailing slash leaves an empty last part.
    if (part.empty() || part == ".") continue;
    if (part == "..") hasParentPart = true;
    out.push_back('/');
    out.append(part);
  }
  if (out.empty()) return "/";
  if (hasParentPart) {
    // realpath fails when a part does not exist, and its buffer must be freed here.
    char* resolved = realpath(out.c_str(), nullptr);
    if (!resolved) return {};
    out = resolved;
    free(resolved);
  }
  return out;
}

}  // namespace kiv
