// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "graphics/image_decode.h"

namespace kiv {

namespace {

// The top byte is widened to unsigned before its shift, since as a plain int a value of 0x80 or
// more would run into the sign bit. Reading byte by byte also works at odd offsets and on a host
// of either byte order.
uint32_t le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionBitFields = 3;

}  // namespace

// Uncompressed 24- and 32-bit pictures with a Windows info header. 32-bit
// pixels carry alpha only when bit fields say so; otherwise their fourth
// byte is padding.
bool decodeBmp(const uint8_t* data, size_t size, const FitTarget& fit, RasterImage& out,
               int& targetWidth, int& targetHeight) {
  // A 14-byte file header plus the 40-byte info header; the fixed field reads below all stay
  // inside these 54 bytes.
  if (size < 54) return false;
  const uint32_t pixelOffset = le32(data + 10);
  const uint32_t headerSize = le32(data + 14);
  // The sum is taken in 64 bits so that a huge claimed header size cannot wrap round and pass.
  if (headerSize < 40 || 14 + static_cast<uint64_t>(headerSize) > size) return false;
  const int32_t width = static_cast<int32_t>(le32(data + 18));
  const int32_t rawHeight = static_cast<int32_t>(le32(data + 22));
  const uint16_t bits = le16(data + 28);
  const uint32_t compression = le32(data + 30);
  // INT32_MIN is refused because negating it for a top-down picture would overflow.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || (bits != 24 && bits != 32)) return false;
  bool alpha = false;
  if (compression == CompressionBitFields && bits == 32) {
    // The masks follow a 40-byte header, or sit inside a longer one.
    if (size < 14 + 40 + 12) return false;
    const uint8_t* masks = data + 14 + 40;
    // Only the masks that match blue, green, red byte order are accepted, because the copy loop
    // has that order built in.
    if (le32(masks) != 0x00FF0000 || le32(masks + 4) != 0x0000FF00 || le32(masks + 8) != 0xFF)
      return false;
    // A header of 56 bytes or more was already checked to fit in the data, so the fourth mask can
    // be read.
    alpha = headerSize >= 56 && le32(masks + 12) == 0xFF000000;
  } else if (compression != CompressionNone) {
    return false;
  }
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  if (!fit.sizeFor(width, height, targetWidth, targetHeight) ||
      samplesCost(width, height, alpha ? 4 : 3, targetWidth, targetHeight) > MaxDecodeBytes)
    return false;
  // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes and give (120 + 31) / 32 * 4
  // = 16.
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  // The offset is tested first so the subtraction cannot wrap, and dividing by the stride avoids a
  // product that might overflow.
  if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<size_t>(height)) return false;
  out.width = width;
  out.height = height;
  out.channels = alpha ? 4 : 3;
  if (!growBuffer(out.data, static_cast<size_t>(width) * height * out.channels)) return false;
  const int bytes = bits / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = data + pixelOffset + stride * (bottomUp ? height - 1 - y : y);
    uint8_t* dst = out.data.data() + static_cast<size_t>(y) * width * out.channels;
    for (int x = 0; x < width; ++x, row += bytes, dst += out.channels) {
      dst[0] = row[2];
      dst[1] = row[1];
      dst[2] = row[0];
      if (alpha) dst[3] = row[3];
    }
  }
  return true;
}

}  // namespace kiv
