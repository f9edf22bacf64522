// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the tag formats that say what each picture shows: the FLAC
// picture block (which Vorbis comments carry too, in base64), and the
// choice of one picture among several: the front cover, else the first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kiv {

// A picture beyond this is not read.
constexpr uint64_t MaxPictureBytes = 32 << 20;

constexpr uint32_t FrontCover = 3;

class PictureChoice {
 public:
  // Keeps the image when it is the first one, or the first front cover.
  void offer(uint32_t type, std::span<const uint8_t> image);
  // Whether a picture of this type would still be kept.
  bool wants(uint32_t type) const { return image_.empty() || (!front_ && type == FrontCover); }
  bool settled() const { return front_; }
  std::span<const uint8_t> image() const { return image_; }

 private:
  std::vector<uint8_t> image_;
  bool front_ = false;
};

// The type and the image of a picture block body; false when its lengths
// do not fit inside it.
bool parsePictureBlock(std::span<const uint8_t> block, uint32_t& type, std::span<const uint8_t>& image);

// Standard base64, padding optional; decoding stops at the first byte that
// is not part of it.
std::vector<uint8_t> decodeBase64(std::string_view text);

}  // namespace kiv
