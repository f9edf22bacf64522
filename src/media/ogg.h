// SPDX-License-Identifier: GPL-3.0-or-later
// Ogg files holding Vorbis, Opus or FLAC: the identification header, the
// comment header (however many pages it spans) and the granule position of
// the last page, which gives the length. Pages are walked by their headers;
// the audio is never read.
#pragma once

#include <cstdint>
#include <string>

#include "media/byte_source.h"
#include "media/container_stream.h"
#include "media/track_info.h"

namespace kiv {

class MediaFile;

enum class OggCodec { None, Vorbis, Opus, Flac };

// The packets of one logical stream, read forwards from a page on.
class OggPackets : public ByteSource {
 public:
  OggPackets(MediaFile& file, uint64_t firstPage, uint32_t serial)
      : file_(file), nextPage_(firstPage), serial_(serial) {}

  // Steps over what is left of the current packet to the start of the next;
  // false when there is none.
  bool nextPacket();
  bool read(uint8_t* dst, size_t n) override { return advance(dst, n); }
  bool skip(uint64_t n) override { return advance(nullptr, n); }
  // Where the page the current packet starts on starts.
  uint64_t packetPage() const { return packetPage_; }

 private:
  bool loadPage();
  bool nextSegment();
  bool advance(uint8_t* dst, uint64_t n);
  bool packetEnds() const { return left_ == 0 && lacing_[segment_] < 255; }

  MediaFile& file_;
  uint64_t nextPage_;
  uint64_t page_ = 0;
  uint64_t packetPage_ = 0;
  uint32_t serial_;
  uint8_t lacing_[255] = {};
  int segments_ = 0;
  int segment_ = 0;
  uint64_t data_ = 0;  // the next unread byte of the current segment
  uint32_t left_ = 0;  // what is left of the current segment
  bool started_ = false;
  int pages_ = 0;
};

// Identifies the stream of the first page and measures it; the tags are
// found from the first page again, by the stream's serial.
bool parseOgg(MediaFile& file, OggCodec& codec, ContainerStream& stream);

// Reads the comments (and, for FLAC in Ogg, its picture blocks); true when
// comments were found.
bool readOggTags(MediaFile& file, OggCodec codec, const ContainerStream& stream, TrackInfo& info,
                 const std::string& picturePath);

}  // namespace kiv
