// SPDX-License-Identifier: GPL-3.0-or-later
// Small files made by real encoders (tests/data/media/make-files.sh), measured
// against the durations ffprobe reported for them when they were made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "media/media_fixtures.h"
#include "media/media_info_reader.h"

namespace kiv {
namespace {

using namespace test;

std::string dataFile(const std::string& name) { return std::string(KIV_TEST_DATA) + "/media/" + name; }

// The braces in stream run version, layer, channels, sample rate, bitrate in kbit/s, frame length
// in bytes, samples per frame. For cbr128.mp3 that gives 144 * 128000 / 44100 = 417.9, cut to 417;
// for pcm24.wav the bitrate is 8000 * 24 / 1000 = 192.
struct RealCase {
  const char* file;
  StreamKind kind;
  double ffprobeSeconds;
  FrameHeader stream;  // frame length and bitrate only checked when nonzero
};

TEST(RealFiles, DurationsAgreeWithFfprobe) {
  const RealCase cases[] = {
      {"cbr128.mp3", StreamKind::Mpeg, 1.332245, {1, 3, 2, 44100, 128, 417, 1152}},
      {"vbr_xing.mp3", StreamKind::Mpeg, 1.332245, {1, 3, 2, 44100, 0, 0, 1152}},
      {"mpeg2_mono.mp3", StreamKind::Mpeg, 1.358250, {2, 3, 1, 22050, 32, 104, 576}},
      {"mpeg25.mp3", StreamKind::Mpeg, 1.410612, {3, 3, 2, 11025, 32, 208, 576}},
      {"mono_id3v1.mp3", StreamKind::Mpeg, 1.332245, {1, 3, 1, 44100, 64, 0, 1152}},
      {"layer2.mp2", StreamKind::Mpeg, 1.306063, {1, 2, 2, 44100, 128, 0, 1152}},
      {"v23_utf16_cover.mp3", StreamKind::Mpeg, 1.332245, {1, 3, 2, 44100, 128, 417, 1152}},
      {"v24_utf8_cover.mp3", StreamKind::Mpeg, 1.332245, {1, 3, 2, 44100, 0, 0, 1152}},
      {"pcm16.wav", StreamKind::Wave, 0.7, {0, 0, 1, 8000, 128, 0, 0}},
      {"pcm24.wav", StreamKind::Wave, 0.7, {0, 0, 1, 8000, 192, 0, 0}},
      {"float32.wav", StreamKind::Wave, 0.7, {0, 0, 1, 8000, 256, 0, 0}},
  };
  // One reader takes all the files in turn, so a value left over from the file before shows up as
  // a mismatch in the next.
  MediaInfoReader reader;
  for (const RealCase& c : cases) {
    ASSERT_TRUE(reader.open(dataFile(c.file))) << c.file;
    EXPECT_EQ(reader.kind(), c.kind) << c.file;
    double expectedMs = c.ffprobeSeconds * 1000;
    // One percent of 1332 ms is only 13 ms, so the 60 ms floor decides for all these short files;
    // the percentage takes over above 6 s. A single frame of mpeg25.mp3 already lasts 576 / 11025
    // s, about 52 ms.
    double tolerance = std::max(expectedMs * 0.01, 60.0);
    EXPECT_NEAR(reader.durationMs(), expectedMs, tolerance) << c.file;
    const FrameHeader& s = reader.streamInfo();
    EXPECT_EQ(s.version, c.stream.version) << c.file;
    EXPECT_EQ(s.layer, c.stream.layer) << c.file;
    EXPECT_EQ(s.channels, c.stream.channels) << c.file;
    EXPECT_EQ(s.sampleRate, c.stream.sampleRate) << c.file;
    EXPECT_EQ(s.samplesPerFrame, c.stream.samplesPerFrame) << c.file;
    if (c.stream.bitrate != 0) {
      EXPECT_EQ(s.bitrate, c.stream.bitrate) << c.file;
    }
    if (c.stream.frameLength != 0) {
      EXPECT_EQ(s.frameLength, c.stream.frameLength) << c.file;
    }
  }
}

TEST(RealFiles, TagsFromEncoders) {
  struct TagCase {
    const char* file;
    TrackInfo expected;
  };
  const TagCase cases[] = {
      {"v23_utf16_cover.mp3", {"Café ☕ 𝄞", "Ärtist", "Albüm", 0, 3}},
      {"v24_utf8_cover.mp3", {"Café ☕ 𝄞", "Ärtist", "Albüm", 0, 5}},
      {"mono_id3v1.mp3", {"Old Tag Song", "Old Artist", "Old Album", 1999, 7}},
  };
  TempFolder folder;
  Bytes cover = readBytes(dataFile("cover.jpg"));
  MediaInfoReader reader;
  for (const TagCase& c : cases) {
    // The path for the picture is a new name in the temporary folder for each case, so a file
    // found there can only come from this round.
    reader.open(dataFile(c.file));
    TrackInfo info;
    std::string picture = folder.file(std::string(c.file) + ".jpg");
    EXPECT_TRUE(reader.readTags(info, false, picture)) << c.file;
    EXPECT_EQ(info, c.expected) << c.file;
    // The year doubles as the mark for a cover: of these cases only the one with a year, 1999, has
    // no picture. A new case with both a year and a cover, or with neither, needs a field of its
    // own.
    bool hasCover = c.expected.year == 0;
    EXPECT_EQ(exists(picture), hasCover) << c.file;
    if (hasCover) {
      EXPECT_EQ(readBytes(picture), cover) << c.file;
    }
  }
}

}  // namespace
}  // namespace kiv
