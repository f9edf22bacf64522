// SPDX-License-Identifier: GPL-3.0-or-later
// How long a file is, from crafted bytes: one case per rule of the MPEG and
// WAV measurement, including the files that must not be measured at all.
#include <gtest/gtest.h>

#include "media/media_fixtures.h"
#include "media/media_info_reader.h"

namespace kiv {
namespace {

using namespace test;

// A CBR stream of `size` bytes whose first two frames are real.
Bytes cbrAudio(size_t size) {
  Bytes b = mpegFrames(Cbr128Header, Cbr128Length, 2);
  b.resize(size, 0);
  return b;
}

// Two MPEG-1 frames with a VBR header where a stereo frame has it.
Bytes vbrAudio(const std::string& id, uint32_t frames, size_t size) {
  Bytes b = mpegFrames(Cbr128Header, Cbr128Length, 2);
  Bytes header = id == "Xing" ? bytesOf("Xing") + be32(0xF) + be32(frames)
                              : bytesOf("VBRI") + Bytes(10, 0) + be32(frames);
  std::copy(header.begin(), header.end(), b.begin() + 36);
  b.resize(size, 0);
  return b;
}

// MPEG-1 layer III, 32 kbit/s, 44100 Hz: 104 bytes.
constexpr uint32_t LowRateHeader = 0xFFFB1000;
constexpr int LowRateLength = 104;

// An ID3v2.3 header that claims 100,000 bytes.
Bytes header100k() { return Bytes{'I', 'D', '3', 3, 0, 0} + synchsafe(100'000); }

// Headers every four bytes; the one a frame length on is never a header.
Bytes unpairedSyncs(size_t size) {
  Bytes out;
  while (out.size() < size) out += be32(Cbr128Header);
  return out;
}

Bytes pcmWave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t declared, size_t present) {
  uint16_t block = uint16_t(channels * bits / 8);
  return riffWave(fmtChunk(1, channels, rate, rate * block, block, bits) + bytesOf("data") +
                  le32(declared) + Bytes(present, 0));
}

// An extensible format block whose sub-format GUID starts with `sub`.
Bytes extensible(uint16_t sub) {
  return le16(22) + le16(24) + le32(4) + le16(sub) +
         Bytes{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}

struct MeasureCase {
  const char* name;
  Bytes file;
  StreamKind kind;  // None: open must return false
  int32_t durationMs;
  int32_t bitrate = -1;  // -1: not checked
};

TEST(MediaInfoReaderMeasure, DurationsOfCraftedFiles) {
  uint16_t muLaw = 7, imaAdpcm = 0x11, floatTag = 3;
  const MeasureCase cases[] = {
      // 1,000,000 / 417 = 2398 frames of 1152 samples.
      {"CBR, no tags", cbrAudio(1'000'000), StreamKind::Mpeg, 62'641, 128},
      // Only audio bytes count; counting the tag too would give 68,884 ms.
      {"CBR behind a 100,000-byte ID3v2 tag", id3Tag(3, {}, 0, 100'000 - 10) + cbrAudio(1'000'000),
       StreamKind::Mpeg, 62'641},
      // 417 x 2398 + 300 audio bytes; with the ID3v1 tag counted it would be 2399 frames.
      {"CBR with an ID3v1 tag at the end", cbrAudio(1'000'266) + id3v1("T", "", "", "", 0),
       StreamKind::Mpeg, 62'641},
      // The search carries on from the bytes in memory to those read after.
      {"first frame straddles the first 4 KiB",
       id3Tag(3, {}, 0, 10) + Bytes(4094 - 20, 0) + cbrAudio(417 * 100), StreamKind::Mpeg, 2612},
      {"audio starts inside the first 4 KiB with a frame that straddles them",
       id3Tag(3, {}, 0, 4096 - 100 - 10) + cbrAudio(417 * 100), StreamKind::Mpeg, 2612},
      {"Xing, 10,000 frames", vbrAudio("Xing", 10'000, 1'000'000), StreamKind::Mpeg, 261'224, 31},
      {"VBRI, 5,000 frames", vbrAudio("VBRI", 5'000, 500'000), StreamKind::Mpeg, 130'612},
      // Unknown, not none: estimated from the bytes, 23 frames of 417.
      {"Xing frame count 0", vbrAudio("Xing", 0, 10'000), StreamKind::Mpeg, 600, 128},
      {"VBRI frame count 0", vbrAudio("VBRI", 0, 10'000), StreamKind::Mpeg, 600, 128},
      // 3 x 1152 samples; 1668 bytes x 8 over 3456 / 44100 s.
      {"Xing, 3 frames: under a tenth of a second", vbrAudio("Xing", 3, 4 * Cbr128Length),
       StreamKind::Mpeg, 78, 170},
      // Two 32 kbit/s frames in a row inside the cover would give 35,631 ms.
      {"false frames inside a cover in the tag",
       id3Tag(3, id3Frame(3, "APIC",
                          Bytes{0} + bytesOf("image/jpeg") + Bytes{0, 3, 0} +
                              mpegFrames(LowRateHeader, LowRateLength, 2) + Bytes(100'000, 0))) +
           cbrAudio(Cbr128Length * 100),
       StreamKind::Mpeg, 2612},
      {"tag size beyond the file: audio found from the start",
       header100k() + cbrAudio(Cbr128Length * 100), StreamKind::Mpeg, 2612},
      {"audio behind half the search distance of unpaired syncs",
       id3Tag(3, {}, 0, 10) + unpairedSyncs(MaxSyncSearch / 2) + cbrAudio(Cbr128Length * 10),
       StreamKind::Mpeg, 261},
      {"audio behind twice the search distance of unpaired syncs",
       id3Tag(3, {}, 0, 10) + unpairedSyncs(2 * MaxSyncSearch) + cbrAudio(Cbr128Length * 10),
       StreamKind::None, 0},
      {"ID3 without two frames in a row",
       id3Tag(3, {}, 0, 200) + mpegFrames(Cbr128Header, 100, 1) + Bytes(2000, 0x11), StreamKind::None,
       0},
      {"zeros", Bytes(8000, 0), StreamKind::None, 0},
      {"too short", bytesOf("ID"), StreamKind::None, 0},

      {"PCM 44100 Hz stereo 16-bit, 176,400 bytes", pcmWave(2, 44100, 16, 176'400, 176'400),
       StreamKind::Wave, 1000, 1411},
      {"PCM data length cut to the file", pcmWave(2, 44100, 16, 176'400, 88'200), StreamKind::Wave, 500},
      // 3.3 s in whole blocks; counting whole seconds would give 3,000 ms.
      {"float without fact",
       riffWave(fmtChunk(floatTag, 1, 8000, 32000, 4, 32) + chunk("data", Bytes(105'600, 0))),
       StreamKind::Wave, 3300},
      {"extensible 24-bit PCM without fact",
       riffWave(fmtChunk(0xFFFE, 1, 8000, 24000, 3, 24, extensible(1)) +
                chunk("data", Bytes(79'200, 0))),
       StreamKind::Wave, 3300},
      {"extensible of another sub-format",
       riffWave(fmtChunk(0xFFFE, 1, 8000, 24000, 3, 24, extensible(0x55)) +
                chunk("data", Bytes(79'200, 0))),
       StreamKind::None, 0},
      {"IMA ADPCM with fact",
       riffWave(fmtChunk(imaAdpcm, 1, 8000, 4055, 256, 4, le16(2) + le16(505)) +
                chunk("fact", le32(26'400)) + chunk("data", Bytes(13'000, 0))),
       StreamKind::Wave, 3300},
      {"mu-law without fact counts whole seconds",
       riffWave(fmtChunk(muLaw, 1, 8000, 8000, 1, 8) + chunk("data", Bytes(26'400, 0))),
       StreamKind::Wave, 3000},
      {"chunks before fmt and between fmt and data",
       riffWave(chunk("LIST", bytesOf("INFOxx")) + fmtChunk(1, 1, 8000, 16000, 2, 16) +
                chunk("LIST", bytesOf("INFOabcd")) + chunk("data", Bytes(16'000, 0))),
       StreamKind::Wave, 1000},
      {"an empty data chunk before the real one",
       riffWave(fmtChunk(1, 1, 8000, 16000, 2, 16) + chunk("data", {}) + chunk("data", Bytes(8'000, 0))),
       StreamKind::Wave, 500},
      {"WMA in WAV", riffWave(fmtChunk(0x161, 2, 44100, 16000, 2, 16) + chunk("data", Bytes(100, 0))),
       StreamKind::None, 0},
      {"PCM of 0 bits", pcmWave(2, 44100, 0, 100, 100), StreamKind::None, 0},
      {"mu-law of 0 bytes per second",
       riffWave(fmtChunk(muLaw, 1, 8000, 0, 1, 8) + chunk("data", Bytes(100, 0))), StreamKind::None, 0},
      {"sample rate 0", pcmWave(2, 0, 16, 100, 100), StreamKind::None, 0},
      {"block align above 4096",
       riffWave(fmtChunk(1, 2, 44100, 176400, 4097, 16) + chunk("data", Bytes(100, 0))),
       StreamKind::None, 0},
      {"fmt chunk too short", riffWave(chunk("fmt ", Bytes(8, 1)) + chunk("data", Bytes(100, 0))),
       StreamKind::None, 0},
      {"no data chunk", riffWave(fmtChunk(1, 1, 8000, 16000, 2, 16) + Bytes(300, 'x')), StreamKind::None,
       0},
      {"fmt chunk larger than the file", riffWave(bytesOf("fmt ") + le32(0xFFFFFFF0)), StreamKind::None,
       0},
  };
  TempFolder folder;
  MediaInfoReader reader;
  for (const MeasureCase& c : cases) {
    std::string path = folder.write("song", c.file);
    EXPECT_EQ(reader.open(path), c.kind != StreamKind::None) << c.name;
    EXPECT_EQ(reader.kind(), c.kind) << c.name;
    EXPECT_EQ(reader.durationMs(), c.durationMs) << c.name;
    if (c.bitrate >= 0) {
      EXPECT_EQ(reader.streamInfo().bitrate, c.bitrate) << c.name;
    }
  }
}

TEST(MediaInfoReaderMeasure, StreamInfoOfAPcmWave) {
  TempFolder folder;
  MediaInfoReader reader;
  ASSERT_TRUE(reader.open(folder.write("a.wav", pcmWave(2, 44100, 16, 176'400, 1000))));
  EXPECT_EQ(reader.totalSamples(), 250u);
  FrameHeader expected{.channels = 2, .sampleRate = 44100, .bitrate = 1411};
  EXPECT_EQ(reader.streamInfo(), expected);
}

TEST(MediaInfoReaderMeasure, ClosedReaderHasNothing) {
  TempFolder folder;
  MediaInfoReader reader;
  EXPECT_EQ(reader.durationMs(), 0);
  ASSERT_TRUE(reader.open(folder.write("a.mp3", cbrAudio(10'000))));
  EXPECT_GT(reader.durationMs(), 0);
  reader.close();
  EXPECT_EQ(reader.durationMs(), 0);
  EXPECT_EQ(reader.kind(), StreamKind::None);
  EXPECT_EQ(reader.streamInfo(), FrameHeader{});
  EXPECT_EQ(reader.path(), "");
  TrackInfo info;
  EXPECT_FALSE(reader.readTags(info, false, {}));
}

TEST(ParseFrameHeader, VersionsLayersAndInvalidHeaders) {
  struct HeaderCase {
    uint32_t bytes;
    bool valid;
    FrameHeader header;
  };
  const HeaderCase cases[] = {
      {0xFFFB9000, true, {1, 3, 2, 44100, 128, 417, 1152}},
      {0xFFFB92C0, true, {1, 3, 1, 44100, 128, 418, 1152}},  // padded, mono
      {0xFFFDA400, true, {1, 2, 2, 48000, 192, 576, 1152}},  // layer II
      {0xFFFF1000, true, {1, 1, 2, 44100, 32, 32, 384}},     // layer I: (12000*32/44100)*4
      {0xFFF38000, true, {2, 3, 2, 22050, 64, 208, 576}},
      {0xFFF58000, true, {2, 2, 2, 22050, 64, 417, 1152}},  // MPEG-2 layer II
      {0xFFE38800, true, {3, 3, 2, 8000, 64, 576, 576}},
      {0xFFEB8800, true, {3, 3, 2, 8000, 64, 576, 576}},  // bit 19 is not looked at
      {0xFFFB0000, false, {}},                            // free format
      {0xFFFBF000, false, {}},                            // bitrate index 15
      {0xFFFB9C00, false, {}},                            // sample rate index 3
      {0xFFF99000, false, {}},                            // layer bits 00
      {0xFF7B9000, false, {}},                            // sync incomplete
  };
  for (const HeaderCase& c : cases) {
    Bytes b = be32(c.bytes);
    FrameHeader h;
    EXPECT_EQ(parseFrameHeader(b.data(), h), c.valid) << std::hex << c.bytes;
    if (c.valid) {
      EXPECT_EQ(h, c.header) << std::hex << c.bytes;
    }
  }
}

TEST(LooksLikeMpegAudio, ProbeRules) {
  Bytes frames = mpegFrames(Cbr128Header, Cbr128Length, 2);
  Bytes oneFrame = mpegFrames(Cbr128Header, Cbr128Length, 1) + Bytes(100, 0);
  Bytes riffMp3 = bytesOf("RIFF") + le32(100) + bytesOf("WAVEfmt ") + le32(30) + le16(0x55);
  Bytes riffPcm = bytesOf("RIFF") + le32(100) + bytesOf("WAVEfmt ") + le32(30) + le16(1);
  Bytes riffRmp3 = bytesOf("RIFF") + le32(100) + bytesOf("RMP3");
  EXPECT_TRUE(looksLikeMpegAudio(bytesOf("ID3x")));
  EXPECT_TRUE(looksLikeMpegAudio(Bytes(50, 0x20) + frames));
  EXPECT_TRUE(looksLikeMpegAudio(riffMp3));
  EXPECT_TRUE(looksLikeMpegAudio(riffRmp3));
  EXPECT_FALSE(looksLikeMpegAudio(riffPcm));
  EXPECT_FALSE(looksLikeMpegAudio(Bytes(riffMp3.begin(), riffMp3.begin() + 21)));
  EXPECT_FALSE(looksLikeMpegAudio(oneFrame));
  // The second header must leave more than four bytes after it.
  EXPECT_FALSE(looksLikeMpegAudio(Bytes(frames.begin(), frames.begin() + Cbr128Length + 4)));
  EXPECT_FALSE(looksLikeMpegAudio(bytesOf("ID")));
}

}  // namespace
}  // namespace kiv
