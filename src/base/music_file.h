// SPDX-License-Identifier: GPL-3.0-or-later
// What counts as music: a name ending in one of the table's endings, in any
// letter case. Folders so named count too. The desktop entry, the AppStream
// metadata and the MPRIS service name the same types (a test holds them to
// this table).
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace kiv {

struct MusicFormat {
  std::string_view ending;                    // lower case, with its dot
  std::array<std::string_view, 2> mimeTypes;  // the second may be empty
};

inline constexpr MusicFormat MusicFormats[] = {
    {".mp3", {"audio/mpeg"}},
    {".mp2", {"audio/mp2"}},
    {".wma", {"audio/x-ms-wma"}},
    {".wav", {"audio/x-wav", "audio/wav"}},
    {".flac", {"audio/flac", "audio/x-flac"}},
    {".ogg", {"audio/ogg", "audio/x-vorbis+ogg"}},
    {".oga", {"audio/ogg", "audio/x-flac+ogg"}},
    {".opus", {"audio/x-opus+ogg", "audio/ogg"}},
    {".m4a", {"audio/mp4", "audio/x-m4a"}},
};

bool isMusicFile(std::string_view name);

// Every type of the table once, in the table's order.
std::vector<std::string_view> musicMimeTypes();

}  // namespace kiv
