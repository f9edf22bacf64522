// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-level builders for small music files written into a temporary folder.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace kiv::test {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
inline Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Bytes operator+(Bytes a, const Bytes& b) { return a += b; }
inline Bytes be32(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
inline Bytes le16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
inline Bytes le32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
inline Bytes synchsafe(uint32_t v) {
  return {uint8_t(v >> 21 & 0x7F), uint8_t(v >> 14 & 0x7F), uint8_t(v >> 7 & 0x7F), uint8_t(v & 0x7F)};
}

// MPEG-1 layer III, 128 kbit/s, 44100 Hz, stereo, no padding: 417 bytes.
constexpr uint32_t Cbr128Header = 0xFFFB9000;
constexpr int Cbr128Length = 417;

// `count` zero-filled frames of `header`, each `length` bytes.
inline Bytes mpegFrames(uint32_t header, int length, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) {
    Bytes frame(length, 0);
    Bytes h = be32(header);
    std::copy(h.begin(), h.end(), frame.begin());
    out += frame;
  }
  return out;
}

// An ID3v2 frame: 6-byte header in version 2, 10-byte header in 3 and 4.
inline Bytes id3Frame(int major, const std::string& id, const Bytes& body, uint8_t formatFlags = 0) {
  uint32_t n = static_cast<uint32_t>(body.size());
  Bytes out = bytesOf(id);
  if (major == 2) {
    out += Bytes{uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  } else {
    out += major == 4 ? synchsafe(n) : be32(n);
    out += Bytes{0, formatFlags};
  }
  return out + body;
}

// A tag around `frames`, padded with zeros to a body of `padTo` bytes.
inline Bytes id3Tag(int major, const Bytes& frames, uint8_t flags = 0, size_t padTo = 0) {
  Bytes body = frames;
  if (body.size() < padTo) body.resize(padTo, 0);
  return Bytes{'I', 'D', '3', uint8_t(major), 0, flags} + synchsafe(static_cast<uint32_t>(body.size())) +
         body;
}

inline Bytes textBody(uint8_t encoding, const Bytes& text) { return Bytes{encoding} + text; }

// 128 bytes; fields are NUL-padded, track written as ID3v1.1 when nonzero.
inline Bytes id3v1(const std::string& title, const std::string& artist, const std::string& album,
                   const std::string& year, int track) {
  Bytes out = bytesOf("TAG");
  for (auto [text, width] : {std::pair{title, 30}, {artist, 30}, {album, 30}, {year, 4}}) {
    Bytes field = bytesOf(text);
    field.resize(width, 0);
    out += field;
  }
  out += Bytes(30, 0);
  if (track != 0) out[126] = uint8_t(track);
  out.push_back(0xFF);
  return out;
}

inline Bytes chunk(const std::string& id, const Bytes& payload) {
  return bytesOf(id) + le32(static_cast<uint32_t>(payload.size())) + payload;
}
inline Bytes fmtChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t avgBytes,
                      uint16_t blockAlign, uint16_t bits, const Bytes& extra = {}) {
  return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(avgBytes) + le16(blockAlign) +
                           le16(bits) + extra);
}
inline Bytes riffWave(const Bytes& chunks) {
  return bytesOf("RIFF") + le32(static_cast<uint32_t>(chunks.size() + 4)) + bytesOf("WAVE") + chunks;
}

// A fresh temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiv-media-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file(name);
  }

 private:
  std::string path_;
};

// A file of `size` bytes that holds `parts` at their offsets and holes
// (zeros that take no room) everywhere else.
inline std::string writeSparse(const std::string& path, uint64_t size,
                               std::initializer_list<std::pair<uint64_t, Bytes>> parts) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && ftruncate(fd, off_t(size)) == 0;
  for (const auto& [offset, bytes] : parts)
    ok = ok && pwrite(fd, bytes.data(), bytes.size(), off_t(offset)) == ssize_t(bytes.size());
  if (fd >= 0) ::close(fd);
  return ok ? path : "";
}

inline Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace kiv::test
