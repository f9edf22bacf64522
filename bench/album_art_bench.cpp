// SPDX-License-Identifier: GPL-3.0-or-later
// Album art and track lists as the now-playing screen asks for them: the
// picture of a folder with a 1500 x 1500 folder.jpg and of a song holding a
// 1 MB cover (tags read, picture extracted, saved, loaded at both sizes),
// and the track list of a 40-song album measured and read from "kiv2.tag".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/image_fixtures.h"
#include "media/album_art.h"
#include "media/track_list.h"

namespace {

std::string tempFolder() {
  char pattern[] = "/tmp/kiv-art-bench-XXXXXX";
  return mkdtemp(pattern);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A noisy picture, so that it compresses like a photograph; quality tunes its size.
std::vector<uint8_t> jpeg(int side, int quality) {
  std::vector<uint8_t> rgb(size_t(side) * side * 3);
  uint32_t seed = 1;
  for (auto& v : rgb) v = uint8_t((seed = seed * 1664525 + 1013904223) >> 24);
  return kiv::test::encodeJpeg(rgb, side, side, quality);
}

std::vector<uint8_t> be32(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// ID3v2.3 with a title and (when given) a picture, then 200 CBR frames.
std::vector<uint8_t> song(const std::string& title, const std::vector<uint8_t>& picture) {
  std::vector<uint8_t> frames;
  auto frame = [&](const char* id, const std::vector<uint8_t>& body) {
    frames.insert(frames.end(), id, id + 4);
    auto size = be32(uint32_t(body.size()));
    frames.insert(frames.end(), size.begin(), size.end());
    frames.push_back(0), frames.push_back(0);
    frames.insert(frames.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> text = {0};
  text.insert(text.end(), title.begin(), title.end());
  frame("TIT2", text);
  if (!picture.empty()) {
    std::vector<uint8_t> body = {0, 'i', 'm', 'a', 'g', 'e', '/', 'j', 'p', 'e', 'g', 0, 3, 0};
    body.insert(body.end(), picture.begin(), picture.end());
    frame("APIC", body);
  }
  uint32_t n = uint32_t(frames.size());
  std::vector<uint8_t> out = {'I',
                              'D',
                              '3',
                              3,
                              0,
                              0,
                              uint8_t(n >> 21 & 0x7F),
                              uint8_t(n >> 14 & 0x7F),
                              uint8_t(n >> 7 & 0x7F),
                              uint8_t(n & 0x7F)};
  out.insert(out.end(), frames.begin(), frames.end());
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> audio(417, 0);
    audio[0] = 0xFF, audio[1] = 0xFB, audio[2] = 0x90;
    out.insert(out.end(), audio.begin(), audio.end());
  }
  return out;
}

kiv::NowPlayingLayout layout480x640() { return {480, 86, 2, 420, 66, nullptr}; }

void nowPlayingPicture(benchmark::State& state, bool embedded) {
  std::string folder = tempFolder(), cache = tempFolder();
  std::vector<uint8_t> picture = embedded ? jpeg(1500, 50) : jpeg(1500, 75);
  std::string path = folder + "/01 Song.mp3";
  writeBytes(path, song("Song", embedded ? picture : std::vector<uint8_t>{}));
  if (!embedded) writeBytes(folder + "/folder.jpg", picture);
  kiv::MediaInfoReader reader;
  kiv::ArtOptions options;
  options.extractionFile = cache + "/kiv.bmp";
  kiv::NowPlayingArt art;
  for (auto _ : state) {
    // A cover inside the song is found anew each time, not as the folder.jpg it became.
    if (embedded) std::filesystem::remove(folder + "/folder.jpg");
    kiv::TrackInfo info;
    {
      std::lock_guard hold(reader.objectLock());
      reader.open(path);
      kiv::readSongInfo(&reader, path, options, info);
      reader.close();
    }
    kiv::showSongPicture(art, path, options, layout480x640(), [](const std::string&) {});
    if (!art.hasAlbumPicture) state.SkipWithError("no picture");
  }
  state.counters["cover bytes"] = double(picture.size());
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(cache);
}

void trackList(benchmark::State& state, bool cached) {
  std::string folder = tempFolder();
  std::vector<std::string> songs;
  for (int i = 1; i <= 40; ++i) {
    songs.push_back(folder + "/" + std::to_string(i) + ".mp3");
    writeBytes(songs.back(), song("Track " + std::to_string(i), {}));
  }
  kiv::MediaInfoReader reader;
  auto songAt = [&](size_t i) { return songs[i]; };
  if (cached) kiv::loadStoredTrackList(folder, songs.size(), songAt, &reader, true);
  for (auto _ : state) {
    if (!cached) std::filesystem::remove(folder + "/kiv2.tag");
    kiv::StoredTrackList list = kiv::loadStoredTrackList(folder, songs.size(), songAt, &reader, true);
    if (list.size() != 40 || list.fromCache != cached) state.SkipWithError("wrong list");
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(nowPlayingPicture, folder_jpg_1500, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nowPlayingPicture, embedded_cover_1500, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(trackList, measured_40_songs, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(trackList, from_kiv2_tag, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
