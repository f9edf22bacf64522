// SPDX-License-Identifier: GPL-3.0-or-later
// Tiny MP3 files that measure as long as asked: two MPEG-1 layer III frames
// (48 kHz, 24 ms each) whose Xing header counts the frames a song of that
// length would have. The media info reader and so the headless player take
// them at their word; a real decoder plays only the two frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kiv::test {

inline void writeSong(const std::string& path, int seconds) {
  constexpr int FrameBytes = 384;  // 128 kbit/s at 48 kHz
  std::vector<char> bytes(2 * FrameBytes, 0);
  for (int f = 0; f < 2; ++f) {
    const unsigned char header[] = {0xFF, 0xFB, 0x94, 0x00};
    std::copy(header, header + 4, bytes.begin() + f * FrameBytes);
  }
  uint32_t frames = static_cast<uint32_t>(seconds) * 1000 / 24;
  const char xing[] = {
      'X',         'i', 'n', 'g', 0, 0, 0, 1, char(frames >> 24), char(frames >> 16), char(frames >> 8),
      char(frames)};
  std::copy(xing, xing + sizeof xing, bytes.begin() + 4 + 32);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kiv::test
