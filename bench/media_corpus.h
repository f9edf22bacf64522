// SPDX-License-Identifier: GPL-3.0-or-later
// The 2,000-song corpus the media benchmarks read: 200 album folders of ten
// MPEG-1 layer III songs (CBR and VBR, about 12.5 s each), every one with an
// ID3v2.3 tag, every third with an ID3v1 tag too, and the first song of
// each folder with a 200 KB cover. Made in a temporary folder on first use
// and removed at exit.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench {

using Bytes = std::vector<uint8_t>;

inline constexpr int Folders = 200;
inline constexpr int SongsPerFolder = 10;
inline constexpr size_t CoverSize = 200 * 1024;
inline constexpr int FramesPerSong = 480;  // about 12.5 s

inline void append(Bytes& out, const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
inline void appendText(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
inline Bytes be32(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
inline Bytes synchsafe(uint32_t v) {
  return {uint8_t(v >> 21 & 0x7F), uint8_t(v >> 14 & 0x7F), uint8_t(v >> 7 & 0x7F), uint8_t(v & 0x7F)};
}

inline Bytes frame(const std::string& id, const Bytes& body) {
  Bytes out;
  appendText(out, id);
  append(out, be32(static_cast<uint32_t>(body.size())));
  append(out, {0, 0});
  append(out, body);
  return out;
}
inline Bytes text(const std::string& s) {
  Bytes out{0};
  appendText(out, s);
  return out;
}

// Entropy-coded JPEG data never holds FF followed by anything but 00.
inline Bytes jpegLikeCover(std::mt19937& random) {
  Bytes out{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  while (out.size() < CoverSize - 2) {
    auto b = static_cast<uint8_t>(random());
    out.push_back(b);
    if (b == 0xFF) out.push_back(0x00);
  }
  append(out, {0xFF, 0xD9});
  return out;
}

inline Bytes id3Tag(int song, bool cover, std::mt19937& random) {
  Bytes frames;
  append(frames, frame("TIT2", text("Song number " + std::to_string(song))));
  append(frames, frame("TPE1", text("Some Artist")));
  append(frames, frame("TALB", text("Album " + std::to_string(song / SongsPerFolder))));
  append(frames, frame("TRCK", text(std::to_string(song % SongsPerFolder + 1) + "/10")));
  if (cover) {
    Bytes body{0};
    appendText(body, "image/jpeg");
    append(body, {0, 3, 0});
    append(body, jpegLikeCover(random));
    append(frames, frame("APIC", body));
  }
  frames.resize(frames.size() + 1024, 0);  // padding, as taggers leave it
  Bytes tag{'I', 'D', '3', 3, 0, 0};
  append(tag, synchsafe(static_cast<uint32_t>(frames.size())));
  append(tag, frames);
  return tag;
}

// MPEG-1 layer III at 44100 Hz; VBR songs start with a Xing frame.
inline Bytes audio(bool vbr, std::mt19937& random) {
  const uint32_t headers[3] = {0xFFFB9000, 0xFFFBA000, 0xFFFBB000};  // 128, 160, 192 kbit/s
  const int lengths[3] = {417, 522, 626};
  Bytes out;
  for (int i = 0; i < FramesPerSong + (vbr ? 1 : 0); ++i) {
    int kind = vbr ? static_cast<int>(random() % 3) : 0;
    Bytes f(lengths[kind], 0x55);
    Bytes h = be32(headers[kind]);
    std::copy(h.begin(), h.end(), f.begin());
    if (vbr && i == 0) {
      Bytes xing = {'X', 'i', 'n', 'g', 0, 0, 0, 1};
      append(xing, be32(FramesPerSong));
      std::copy(xing.begin(), xing.end(), f.begin() + 36);
    }
    append(out, f);
  }
  return out;
}

inline Bytes id3v1() {
  Bytes out{'T', 'A', 'G'};
  appendText(out, "Old title");
  out.resize(128, 0);
  return out;
}

struct Song {
  std::string path;
  uint64_t tagBytes;  // ID3v2 tag plus the ID3v1 tag
};

struct Corpus {
  std::string folder;
  std::vector<Song> songs;

  Corpus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiv-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    std::mt19937 random(4);
    for (int f = 0; f < Folders; ++f) {
      std::string album = folder + "/Album " + std::to_string(f);
      std::filesystem::create_directory(album);
      for (int s = 0; s < SongsPerFolder; ++s) {
        int n = f * SongsPerFolder + s;
        Bytes tag = id3Tag(n, s == 0, random);
        Bytes file = tag;
        append(file, audio(n % 2 == 1, random));
        bool v1 = n % 3 == 0;
        if (v1) append(file, id3v1());
        Song song{album + "/" + std::to_string(s + 1) + " Song.mp3", tag.size() + (v1 ? 128 : 0)};
        std::ofstream(song.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        songs.push_back(song);
      }
    }
  }
  ~Corpus() { std::filesystem::remove_all(folder); }
};

inline Corpus& corpus() {
  static Corpus c;
  return c;
}

}  // namespace bench
