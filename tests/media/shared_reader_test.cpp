// SPDX-License-Identifier: GPL-3.0-or-later
// The main thread and the cache worker share one reader: each holds the
// object lock from open to close, and sees only its own file.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "media/media_fixtures.h"
#include "media/media_info_reader.h"

namespace kiv {
namespace {

using namespace test;

TEST(SharedReader, TwoThreadsOpenDifferentFiles) {
  TempFolder folder;
  std::string mp3 = folder.write("a.mp3", id3Tag(3, id3Frame(3, "TIT2", textBody(0, bytesOf("Mp3")))) +
                                              mpegFrames(Cbr128Header, Cbr128Length, 240));
  std::string wav = folder.write(
      "b.wav", riffWave(fmtChunk(1, 1, 8000, 16000, 2, 16) + chunk("data", Bytes(24'000, 0))));
  std::unique_ptr<MediaInfoReader> reader = createSharedReader();
  ASSERT_NE(reader, nullptr);
  std::atomic<int> faults{0};
  auto work = [&](const std::string& path, StreamKind kind, int32_t ms, const char* title) {
    for (int i = 0; i < 300; ++i) {
      std::lock_guard hold(reader->objectLock());
      TrackInfo info;
      bool ok = reader->open(path) && reader->kind() == kind && reader->durationMs() == ms &&
                reader->readTags(info, false, {}) == (title[0] != 0) && info.title == title;
      reader->close();
      if (!ok) ++faults;
    }
  };
  std::thread worker(work, wav, StreamKind::Wave, 1500, "");
  work(mp3, StreamKind::Mpeg, 6269, "Mp3");
  worker.join();
  EXPECT_EQ(faults, 0);
}

}  // namespace
}  // namespace kiv
