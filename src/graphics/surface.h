// A picture in memory: RGB565 pixels with an optional alpha plane of levels
// 0..32 (32 opaque). Buffers only grow and are reused; nothing is shared.
#pragma once

#include <cstdint>
#include <vector>

namespace kiv {

constexpr int AlphaOpaque = 32;

struct Surface {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> pixels;  // width * height, row-major, no padding
  std::vector<uint8_t> alpha;    // levels 0..32, same layout as pixels
  uint32_t alphaSize = 0;        // valid alpha bytes; 0 = no alpha plane
};

}  // namespace kiv
