#include <algorithm>
#include <new>
#include <stdexcept>

#include "graphics/image_decode.h"

namespace kiv {

bool growBuffer(std::vector<uint8_t>& buffer, size_t bytes) {
  try {
    buffer.resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

namespace {

constexpr int WeightBits = 12;  // the weights of one target pixel sum to 4096

// For each target pixel of an axis of `from` pixels shrunk or stretched to
// `to`: the first source pixel and its coverage weights. In units of 1/to
// of a source pixel, source s spans [s*to, (s+1)*to) and target t spans
// [t*from, (t+1)*from).
struct AxisTaps {
  int taps = 0;  // weights per target, padded with zeros
  std::vector<int> first;
  std::vector<uint16_t> weights;

  bool build(int from, int to) {
    try {
      first.assign(to, 0);
      taps = 0;
      for (int t = 0; t < to; ++t) {
        const int64_t s0 = int64_t{t} * from / to;
        const int64_t s1 = (int64_t{t + 1} * from - 1) / to;
        taps = std::max(taps, static_cast<int>(s1 - s0 + 1));
      }
      weights.assign(static_cast<size_t>(to) * taps, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int t = 0; t < to; ++t) {
      const int64_t lo = int64_t{t} * from, hi = int64_t{t + 1} * from;
      const int64_t s0 = lo / to;
      first[t] = static_cast<int>(s0);
      int64_t covered = 0, given = 0;
      for (int k = 0; k < taps; ++k) {
        const int64_t s = s0 + k;
        const int64_t overlap = std::min((s + 1) * to, hi) - std::max(s * to, lo);
        if (overlap <= 0) break;
        covered += overlap;
        // Rounded cumulative weights, so each target's sum is exact.
        const int64_t upTo = (covered * (1 << WeightBits) + from / 2) / from;
        weights[static_cast<size_t>(t) * taps + k] = static_cast<uint16_t>(upTo - given);
        given = upTo;
      }
    }
    return true;
  }
};

}  // namespace

bool resampleArea(const RasterImage& in, int width, int height, RasterImage& out) {
  const int c = in.channels;
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0) return false;
  AxisTaps xt, yt;
  if (!xt.build(in.width, width) || !yt.build(in.height, height)) return false;

  // Colour weighted by alpha, so transparent pixels add no colour.
  std::vector<uint8_t> premultiplied;
  const uint8_t* src = in.data.data();
  if (c == 4) {
    if (!growBuffer(premultiplied, in.data.size())) return false;
    for (size_t i = 0; i < in.data.size(); i += 4) {
      const unsigned a = in.data[i + 3];
      for (int k = 0; k < 3; ++k)
        premultiplied[i + k] = static_cast<uint8_t>((in.data[i + k] * a + 127) / 255);
      premultiplied[i + 3] = static_cast<uint8_t>(a);
    }
    src = premultiplied.data();
  }

  // Horizontal pass into 8.4 fixed point, then the vertical pass.
  std::vector<uint16_t> rows;
  try {
    rows.resize(static_cast<size_t>(width) * in.height * c);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < in.height; ++y) {
    const uint8_t* line = src + static_cast<size_t>(y) * in.width * c;
    uint16_t* dst = rows.data() + static_cast<size_t>(y) * width * c;
    for (int x = 0; x < width; ++x) {
      const uint16_t* w = xt.weights.data() + static_cast<size_t>(x) * xt.taps;
      const uint8_t* p = line + static_cast<size_t>(xt.first[x]) * c;
      for (int k = 0; k < c; ++k) {
        uint32_t acc = 0;
        for (int t = 0; t < xt.taps && w[t]; ++t) acc += w[t] * uint32_t{p[t * c + k]};
        dst[x * c + k] = static_cast<uint16_t>((acc + 128) >> 8);
      }
    }
  }
  out.width = width;
  out.height = height;
  out.channels = c;
  if (!growBuffer(out.data, static_cast<size_t>(width) * height * c)) return false;
  const size_t rowLength = static_cast<size_t>(width) * c;
  std::vector<uint32_t> acc(rowLength);
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0u);
    const uint16_t* w = yt.weights.data() + static_cast<size_t>(y) * yt.taps;
    for (int t = 0; t < yt.taps && w[t]; ++t) {
      const uint16_t* line = rows.data() + static_cast<size_t>(yt.first[y] + t) * rowLength;
      for (size_t i = 0; i < rowLength; ++i) acc[i] += w[t] * uint32_t{line[i]};
    }
    uint8_t* dst = out.data.data() + static_cast<size_t>(y) * rowLength;
    for (size_t i = 0; i < rowLength; ++i)
      dst[i] = static_cast<uint8_t>(std::min<uint32_t>((acc[i] + (1u << 15)) >> 16, 255));
  }
  if (c == 4) {
    uint8_t* p = out.data.data();
    for (size_t i = 0; i < out.data.size(); i += 4) {
      const unsigned a = p[i + 3];
      for (int k = 0; k < 3; ++k)
        p[i + k] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
    }
  }
  return true;
}

}  // namespace kiv
