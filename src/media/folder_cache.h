// SPDX-License-Identifier: GPL-3.0-or-later
// The two cache files kept in an album folder, so that the album flow and
// the track list need not read every song again:
//
//   "kiv1.tag"  N1, album name, N2, artist
//   "kiv2.tag"  count, then per song: number, L, title, seconds
//
// Texts are UTF-16LE with their zero terminator, each after a byte holding
// its length in bytes; the count and the numbers are kept modulo 256 and the
// seconds are 32-bit big-endian. A text longer than 126 units is cut to fit
// the length byte.
//
// A file that exists is trusted, as the format has no check of its own: a
// cut or damaged one gives what it holds in whole entries (the names: the
// whole texts, the rest empty), and the terminator is never relied on. The
// stored list is not compared with the folder: one left from an earlier
// state of the folder is used as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

constexpr size_t MaxCacheTextUnits = 126;

struct FolderNames {
  std::string album, artist;
  bool operator==(const FolderNames&) const = default;
};

struct TrackRow {
  std::string title;  // shown after the row number, which is its place in the list + 1
  uint32_t seconds = 0;
  bool operator==(const TrackRow&) const = default;
};

std::string encodeFolderNameCache(const FolderNames& names);
void decodeFolderNameCache(std::string_view bytes, FolderNames& names);

// A list of more than 255 songs wraps the count byte; all its entries are
// still written and read back.
std::string encodeTrackListCache(const std::vector<TrackRow>& rows);
void decodeTrackListCache(std::string_view bytes, std::vector<TrackRow>& rows);
// Where each whole entry of a track list's bytes starts, and the entry that
// starts there: a long list read one row at a time.
std::vector<uint32_t> trackListCacheEntries(std::string_view bytes);
TrackRow trackListCacheEntry(std::string_view bytes, uint32_t start);

// The files themselves: false when missing or unreadable. The
// writers go through a temporary name and a rename, and leave alone a name
// that is held by a link or by anything but a regular file.
bool readFolderNameCache(const std::string& path, FolderNames& names);
bool writeFolderNameCache(const std::string& path, const FolderNames& names);
bool readTrackListCache(const std::string& path, std::vector<TrackRow>& rows);
bool readTrackListCacheBytes(const std::string& path, std::string& bytes);
bool writeTrackListCache(const std::string& path, const std::vector<TrackRow>& rows);

}  // namespace kiv
