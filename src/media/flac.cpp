// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/flac.h"

#include <cstring>
#include <vector>

#include "media/embedded_picture.h"
#include "media/id3_tags.h"
#include "media/media_file.h"
#include "media/vorbis_comment.h"

namespace kiv {
namespace {

// Finds a FLAC stream's marker, measures the stream, and reads its comments and pictures by
// stepping from block to block. The offset from findFlacMarker goes to parseFlac, which requires a
// STREAMINFO block first and records where the chain starts and ends. readFlacTags later walks
// that recorded range and hands block bodies to useFlacBlock. Both walks depend on readBlockHeader
// to refuse a block that runs past the end of the file.
constexpr uint8_t LastBlock = 0x80;
// Real files have a handful; padding and seek tables included, a few dozen.
constexpr int MaxBlocks = 1024;

struct BlockHeader {
  uint8_t type = 0;
  bool last = false;
  uint32_t length = 0;
};

bool readBlockHeader(MediaFile& file, uint64_t pos, BlockHeader& h) {
  uint8_t b[4];
  if (file.readAt(pos, b, 4) != 4) return false;
  h.type = b[0] & 0x7F;
  h.last = b[0] & LastBlock;
  h.length = uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  // The four bytes were read, so pos + 4 lies within the file and the subtraction cannot wrap. A
  // block ending exactly at the end of the file passes.
  return h.length <= file.size() - pos - 4;
}

}  // namespace

bool findFlacMarker(MediaFile& file, uint64_t& offset) {
  auto head = file.head();
  offset = id3v2TagLength(head);
  uint8_t marker[4];
  if (file.readAt(offset, marker, 4) == 4 && std::memcmp(marker, "fLaC", 4) == 0) return true;
  // With no marker after the tag, the start of the file is tried; offset stays 0 even when that
  // fails.
  offset = 0;
  return head.size() >= 4 && std::memcmp(head.data(), "fLaC", 4) == 0;
}

bool parseStreamInfo(std::span<const uint8_t, StreamInfoSize> b, FrameHeader& header,
                     uint64_t& totalSamples) {
  // 20 bits of sample rate, 3 of channels less one, 5 of bits per sample
  // less one, 36 of total samples, from the eleventh byte on.
  uint32_t rate = uint32_t(b[10]) << 12 | uint32_t(b[11]) << 4 | b[12] >> 4;
  if (rate == 0) return false;
  header = FrameHeader{};
  // Bytes 0A C4 42 give 0xA000 | 0xC40 | 4 = 44100 Hz, and the same 0x42 gives 1 + 1 = 2 channels.
  header.sampleRate = static_cast<int32_t>(rate);
  header.channels = ((b[12] >> 1) & 7) + 1;
  totalSamples = uint64_t(b[13] & 0x0F) << 32 | readBe32(&b[14]);
  return true;
}

bool parseFlac(MediaFile& file, uint64_t marker, ContainerStream& out) {
  out = ContainerStream{};
  uint64_t pos = marker + 4;
  BlockHeader h;
  uint8_t info[StreamInfoSize];
  if (!readBlockHeader(file, pos, h) || h.type != BlockStreamInfo || h.length < StreamInfoSize ||
      file.readAt(pos + 4, info, StreamInfoSize) != StreamInfoSize ||
      !parseStreamInfo(std::span<const uint8_t, StreamInfoSize>(info), out.header, out.totalSamples))
    return false;
  // pos still points at the STREAMINFO header, so the loop below steps over that block too.
  out.tagsStart = pos;
  // The audio starts after the last block; a damaged chain ends it early.
  for (int blocks = 0; blocks < MaxBlocks && readBlockHeader(file, pos, h); ++blocks) {
    pos += 4 + uint64_t(h.length);
    if (h.last) break;
  }
  out.tagsEnd = pos;
  out.header.bitrate = averageBitrate(file.size() - pos, out.totalSamples, out.header.sampleRate);
  return true;
}

bool useFlacBlock(uint8_t type, uint32_t length, ByteSource& body, TrackInfo& info,
                  PictureChoice* pictures) {
  if (type == BlockVorbisComment) return readVorbisComments(body, info, pictures);
  if (type != BlockPicture || pictures == nullptr || length < 4 || length > MaxPictureBytes)
    return false;
  uint8_t t[4];
  // The type is read alone first, so an unwanted picture costs no allocation. The length check
  // above keeps length - 4 from wrapping.
  if (!body.read(t, 4) || !pictures->wants(readBe32(t))) return false;
  std::vector<uint8_t> block(length);
  std::memcpy(block.data(), t, 4);
  uint32_t pictureType;
  std::span<const uint8_t> image;
  if (body.read(block.data() + 4, length - 4) && parsePictureBlock(block, pictureType, image))
    pictures->offer(pictureType, image);
  return false;
}

bool readFlacTags(MediaFile& file, const ContainerStream& stream, TrackInfo& info,
                  const std::string& picturePath) {
  PictureChoice pictures;
  PictureChoice* wanted = picturePath.empty() ? nullptr : &pictures;
  // A comment block that cannot be read leaves this false, so a later one is still tried.
  bool found = false;
  BlockHeader h;
  uint64_t pos = stream.tagsStart;
  for (int blocks = 0; blocks < MaxBlocks && pos < stream.tagsEnd && readBlockHeader(file, pos, h);
       ++blocks) {
    FileRange body(file, pos + 4, pos + 4 + h.length);
    // Only the first comment block counts, as with any reader of these files.
    if (h.type != BlockVorbisComment || !found)
      found |= useFlacBlock(h.type, h.length, body, info, wanted);
    pos += 4 + uint64_t(h.length);
    if (h.last) break;
  }
  // Written only after the walk, because a later block may still offer a picture; an empty image
  // writes nothing.
  if (wanted != nullptr) writePicture(pictures.image(), picturePath);
  return found;
}

}  // namespace kiv
