// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture_block.h"

#include "media/byte_source.h"

namespace kiv {

// Keeps one cover image out of those offered and unpacks the forms in which tags carry them.
// parsePictureBlock returns a view into the caller's block, while offer copies the image it
// accepts, so the block has to live only until offer returns.
void PictureChoice::offer(uint32_t type, std::span<const uint8_t> image) {
  if (image.empty() || !wants(type)) return;
  image_.assign(image.begin(), image.end());
  front_ = type == FrontCover;
}

bool parsePictureBlock(std::span<const uint8_t> block, uint32_t& type, std::span<const uint8_t>& image) {
  // Type, then the MIME type and the description, each after its length,
  // then width, height, depth and colours, then the image after its length.
  size_t pos = 0;
  // pos never passes the block's size, so the subtraction cannot wrap.
  auto field = [&](uint32_t& value) {
    if (block.size() - pos < 4) return false;
    value = readBe32(block.data() + pos);
    pos += 4;
    return true;
  };
  auto text = [&]() {
    uint32_t length;
    // Compared with what is left, not added to pos first, so a huge length cannot overflow.
    if (!field(length) || length > block.size() - pos) return false;
    pos += length;
    return true;
  };
  uint32_t length;
  if (!field(type) || !text() || !text() || block.size() - pos < 16) return false;
  pos += 16;
  if (!field(length) || length > block.size() - pos) return false;
  image = block.subspan(pos, length);
  return true;
}

std::vector<uint8_t> decodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    // The first character outside the alphabet ends the text, be it the padding or a line break.
    if (v < 0) break;
    bits = bits << 6 | uint32_t(v);
    if (++count == 4) {
      out.push_back(uint8_t(bits >> 16));
      out.push_back(uint8_t(bits >> 8));
      out.push_back(uint8_t(bits));
      bits = 0;
      count = 0;
    }
  }
  // Three characters left over hold 18 bits, or two bytes: "TWE=" gives "Ma". Two hold one byte:
  // "TQ==" gives "M". A single one is too short for a byte and is dropped.
  if (count == 3) {
    out.push_back(uint8_t(bits >> 10));
    out.push_back(uint8_t(bits >> 2));
  } else if (count == 2) {
    out.push_back(uint8_t(bits >> 4));
  }
  return out;
}

}  // namespace kiv
