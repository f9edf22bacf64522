#pragma once

#include <string_view>

namespace kiv {

// A music file is known by its name alone: it ends in .mp3, .mp2, .wma or
// .wav, the letters in either case. Folders so named count too.
bool isMusicFile(std::string_view name);

}  // namespace kiv
