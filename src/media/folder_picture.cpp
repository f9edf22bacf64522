// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/folder_picture.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

#include "graphics/image_load.h"
#include "platform/files.h"

namespace kiv {
namespace {

// The kinds of picture file in the order they are preferred.
enum Rank { FolderJpg, CoverJpg, LargeArt, SmallArt, NotAPicture };

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so prefix must already be lower case; a capital in it could never match.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lowerAscii(text[i]) != prefix[i]) return false;
  return true;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool equalsNoCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && startsWithNoCase(text, lower);
}

// "AlbumArt_*_Large.jpg": the '*' may be empty, but the two '_' are distinct.
bool matchesAlbumArt(std::string_view name, std::string_view suffix) {
  constexpr std::string_view prefix = "albumart_";
  // The length test keeps prefix and suffix from sharing one '_': "AlbumArt_Large.jpg" has 18
  // characters, but 9 + 10 = 19 are needed, so it is refused.
  return name.size() >= prefix.size() + suffix.size() && startsWithNoCase(name, prefix) &&
         endsWithNoCase(name, suffix);
}

Rank rankOf(std::string_view name) {
  if (equalsNoCase(name, "folder.jpg")) return FolderJpg;
  if (equalsNoCase(name, "cover.jpg")) return CoverJpg;
  if (matchesAlbumArt(name, "_large.jpg")) return LargeArt;
  if (matchesAlbumArt(name, "_small.jpg")) return SmallArt;
  return NotAPicture;
}

bool exactSpelling(std::string_view name, Rank rank) {
  switch (rank) {
    case FolderJpg: return name == "folder.jpg";
    case CoverJpg: return name == "cover.jpg";
    case LargeArt: return name.starts_with("AlbumArt_") && name.ends_with("_Large.jpg");
    case SmallArt: return name.starts_with("AlbumArt_") && name.ends_with("_Small.jpg");
    default: return false;
  }
}

// Readable without waiting (a FIFO under the name must not block) and a
// regular file.
bool readableFile(const std::string& path, const MediaLog& log) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (fd >= 0) ::close(fd);
  if (log) log(path + (ok ? " 1" : " 0"));
  return ok;
}

bool findPicture(const std::string& folder, Rank first, std::string& path, const MediaLog& log) {
  // The common case costs one open and no directory listing.
  if (first == FolderJpg && readableFile(path = folderFile(folder, "folder.jpg"), log)) return true;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  // Tuples compare left to right and false sorts before true, so "cover.jpg" precedes "Cover.jpg".
  // The name is copied because a later readdir may overwrite the entry.
  std::vector<std::tuple<Rank, bool, std::string>> found;  // rank, not exact, name
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    Rank rank = rankOf(name);
    // Relies on the order of Rank: starting at LargeArt drops folder and cover names.
    if (rank < first || rank == NotAPicture) continue;
    if (rank == FolderJpg && exactSpelling(name, rank)) continue;  // tested above
    found.emplace_back(rank, !exactSpelling(name, rank), name);
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end());
  for (const auto& candidate : found)
    if (readableFile(path = folderFile(folder, std::get<2>(candidate)), log)) return true;
  path.clear();
  return false;
}

// Decoded small, which for a JPEG is a fraction of the work of a full load.
bool decodes(const std::string& bytes) {
  Surface probe;
  return loadImageData(probe, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), FitBox, 8,
                       8) != 0;
}

}  // namespace

std::string songFolder(const std::string& songPath) {
  size_t slash = songPath.rfind('/');
  // "/a.mp3" has its last '/' at 0 and gives "/"; "/a/b.mp3" has it at 2 and gives "/a".
  if (slash == std::string::npos || slash < 2) return songPath.substr(0, 1);
  return songPath.substr(0, slash);
}

std::string folderFile(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool findAlbumArtFile(const std::string& folder, std::string& path, const MediaLog& log) {
  return findPicture(folder, LargeArt, path, log);
}

bool findFolderPicture(const std::string& folder, std::string& path, const MediaLog& log) {
  return findPicture(folder, FolderJpg, path, log);
}

bool saveFolderPicture(const std::string& extractedPicture, const std::string& folder) {
  std::string bytes, why;
  if (readRegularFile(extractedPicture, bytes, why) != FileRead::Read || bytes.empty()) return false;
  std::string path = folderFile(folder, "folder.jpg");
  // What a killed save left beside it would otherwise stay in the user's folder.
  removeStaleTemporaries(path);
  // A picture that cannot be decoded would stand for the folder for good and
  // hide the songs' own pictures, however their tags are mended later.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 || !decodes(bytes)) return false;
  // A media server or another user of the card shows it too.
  return createFile(path, bytes, FileAccess::Shared);
}

}  // namespace kiv
