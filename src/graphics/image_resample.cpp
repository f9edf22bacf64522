// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <new>
#include <stdexcept>

#include "graphics/image_decode.h"
#include "graphics/pixel.h"

namespace kiv {

bool growBuffer(SampleBuffer& buffer, size_t bytes) {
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
  int taps = 0;  // weight slots per target; count says how many are used
  std::vector<int> first;
  std::vector<int> count;
  std::vector<uint16_t> weights;

  bool build(int from, int to) {
    try {
      first.assign(to, 0);
      count.assign(to, 0);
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
        count[t] = k + 1;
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

KIV_PIXEL_LOOP void accumulateRow(uint32_t* __restrict acc, const uint8_t* __restrict line,
                                  uint32_t weight, size_t n) {
  for (size_t i = 0; i < n; ++i) acc[i] += weight * line[i];
}

KIV_PIXEL_LOOP void toFixedPoint(uint16_t* __restrict mid, const uint32_t* __restrict acc, size_t n) {
  for (size_t i = 0; i < n; ++i) mid[i] = static_cast<uint16_t>((acc[i] + 128) >> 8);
}

// One row of 8.4 fixed-point samples to 8 bits; the channel count is fixed
// so the accumulators stay in registers.
template <int C>
void horizontalPass(const uint16_t* line, const AxisTaps& xt, int width, uint8_t* dst) {
  for (int x = 0; x < width; ++x, dst += C) {
    const uint16_t* w = xt.weights.data() + static_cast<size_t>(x) * xt.taps;
    const uint16_t* p = line + static_cast<size_t>(xt.first[x]) * C;
    uint32_t acc[C] = {};
    for (int t = 0; t < xt.count[x]; ++t, p += C)
      for (int k = 0; k < C; ++k) acc[k] += w[t] * uint32_t{p[k]};
    for (int k = 0; k < C; ++k)
      dst[k] = static_cast<uint8_t>(std::min<uint32_t>((acc[k] + (1u << 15)) >> 16, 255));
  }
}

}  // namespace

size_t samplesCost(int width, int height, int channels, int targetWidth, int targetHeight) {
  const size_t decoded = size_t(width) * height * channels;
  if (width == targetWidth && height == targetHeight) return decoded;
  const size_t rows = size_t(width) * channels * (sizeof(uint32_t) + sizeof(uint16_t));
  // Each axis: two ints and about (from + to) weights of two bytes.
  const size_t taps =
      size_t(targetWidth + targetHeight) * (2 * sizeof(int) + 2) + size_t(width + height) * 2;
  return decoded + rows + taps + size_t(targetWidth) * targetHeight * channels;
}

bool resampleArea(RasterImage& in, int width, int height, RasterImage& out) {
  const int c = in.channels;
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0 || (c != 3 && c != 4)) return false;
  AxisTaps xt, yt;
  if (!xt.build(in.width, width) || !yt.build(in.height, height)) return false;

  // Colour weighted by alpha, so transparent pixels add no colour.
  if (c == 4) {
    for (size_t i = 0; i < in.data.size(); i += 4) {
      const unsigned a = in.data[i + 3];
      for (int k = 0; k < 3; ++k)
        in.data[i + k] = static_cast<uint8_t>((in.data[i + k] * a + 127) / 255);
    }
  }
  const uint8_t* src = in.data.data();

  out.width = width;
  out.height = height;
  out.channels = c;
  if (!growBuffer(out.data, static_cast<size_t>(width) * height * c)) return false;
  // Each target row: the vertical average of its source rows (whole rows,
  // which vectorise) into 8.4 fixed point, then the horizontal average.
  const size_t inLength = static_cast<size_t>(in.width) * c;
  std::vector<uint32_t> acc;
  std::vector<uint16_t> mid;
  try {
    acc.resize(inLength);
    mid.resize(inLength);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0u);
    const uint16_t* w = yt.weights.data() + static_cast<size_t>(y) * yt.taps;
    for (int t = 0; t < yt.count[y]; ++t) {
      accumulateRow(acc.data(), src + static_cast<size_t>(yt.first[y] + t) * inLength, w[t], inLength);
    }
    toFixedPoint(mid.data(), acc.data(), inLength);
    uint8_t* dst = out.data.data() + static_cast<size_t>(y) * width * c;
    if (c == 3)
      horizontalPass<3>(mid.data(), xt, width, dst);
    else
      horizontalPass<4>(mid.data(), xt, width, dst);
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
