// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing and cover decoding, each beside what it should beat: pixman's
// OVER of r5g6b5 through an a8 mask, a plain memcpy of the frame (the limit
// of present), a full-size decode then scaling, and a bare DCT-scaled
// decode with a box filter.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>

#include <jpeglib.h>

#include "../tests/graphics/image_fixtures.h"
#include "graphics/display.h"
#include "graphics/draw.h"
#include "graphics/image_decode.h"
#include "graphics/image_load.h"

namespace kiv {
namespace {

constexpr int FrameW = 480, FrameH = 640;
constexpr int Strips = 10, StripH = FrameH / Strips;

// A skin-like strip: mostly opaque, some transparent, soft edges, and key
// pixels for the keyed modes.
Surface skinStrip(bool withAlpha) {
  Surface s;
  sizeSurface(s, FrameW, StripH);
  std::mt19937 rng(3);
  for (auto& p : s.pixels) p = static_cast<uint16_t>(rng() | 1);
  for (int i = 0; i < 64; ++i) s.pixels[rng() % s.pixels.size()] = 0xF81F;
  s.pixels[0] = 0xF81F;
  if (withAlpha) {
    sizeAlphaPlane(s);
    for (size_t i = 0; i < s.alpha.size(); ++i) {
      const unsigned r = rng() % 4;
      s.alpha[i] = r == 0 ? 0 : r == 1 ? static_cast<uint8_t>(rng() % 33) : 32;
    }
  }
  return s;
}

Display frame() {
  Display d;
  allocateBackBuffer(d, FrameW, FrameH);
  std::mt19937 rng(5);
  for (auto& p : d.backBuffer) p = static_cast<uint16_t>(rng());
  return d;
}

void pixelsPerFrame(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * FrameW * FrameH);
  state.SetBytesProcessed(state.iterations() * FrameW * FrameH * 2);
}

// Upright, and turned a quarter as the album flow draws in landscape.
void BM_KeyedAlphaFrame(benchmark::State& state) {
  const Surface strip = skinStrip(true);
  Display d = frame();
  setRotation(d, rotationFromCode(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    for (int i = 0; i < Strips; ++i) blit(strip, d, 0, i * StripH, 0, 0, 0, 0, BlitKeyedAlpha, 32);
    benchmark::ClobberMemory();
  }
  // Turned, the 640 x 480 view shows 480 x 480 of the strips.
  const int64_t drawn = int64_t{std::min(FrameW, d.viewWidth)} * std::min(FrameH, d.viewHeight);
  state.SetItemsProcessed(state.iterations() * drawn);
  state.SetBytesProcessed(state.iterations() * drawn * 2);
}
BENCHMARK(BM_KeyedAlphaFrame)->Arg(rotationCode(Rotation::Upright))->Arg(rotationCode(Rotation::Left));

void BM_BlendFrame(benchmark::State& state) {
  const Surface strip = skinStrip(false);
  Display d = frame();
  for (auto _ : state) {
    for (int i = 0; i < Strips; ++i) blit(strip, d, 0, i * StripH, 0, 0, 0, 0, BlitBlend, 16);
    benchmark::ClobberMemory();
  }
  pixelsPerFrame(state);
}
BENCHMARK(BM_BlendFrame);

void BM_KeyedFrame(benchmark::State& state) {
  const Surface strip = skinStrip(false);
  Display d = frame();
  for (auto _ : state) {
    for (int i = 0; i < Strips; ++i) blit(strip, d, 0, i * StripH, 0, 0, 0, 0, BlitKeyed, 32);
    benchmark::ClobberMemory();
  }
  pixelsPerFrame(state);
}
BENCHMARK(BM_KeyedFrame);

// The same strips through pixman: OVER of r5g6b5 with an a8 mask (the
// levels scaled to 0..255), or with a solid half mask for the blend.
void pixmanFrame(benchmark::State& state, bool solidMask) {
  Surface strip = skinStrip(true);
  std::vector<uint8_t> mask(strip.alpha.size());
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(strip.alpha[i] * 255 / 32);
  Display d = frame();
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_r5g6b5, FrameW, StripH, reinterpret_cast<uint32_t*>(strip.pixels.data()), FrameW * 2);
  pixman_image_t* a8 = nullptr;
  if (solidMask) {
    const pixman_color_t half = {0, 0, 0, 0x8000};
    a8 = pixman_image_create_solid_fill(&half);
  } else {
    a8 = pixman_image_create_bits(PIXMAN_a8, FrameW, StripH, reinterpret_cast<uint32_t*>(mask.data()),
                                  FrameW);
  }
  pixman_image_t* dst = pixman_image_create_bits(
      PIXMAN_r5g6b5, FrameW, FrameH, reinterpret_cast<uint32_t*>(d.backBuffer.data()), FrameW * 2);
  for (auto _ : state) {
    for (int i = 0; i < Strips; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, src, a8, dst, 0, 0, 0, 0, 0, i * StripH, FrameW, StripH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(a8);
  pixman_image_unref(dst);
  pixelsPerFrame(state);
}
void BM_PixmanOverA8Frame(benchmark::State& state) { pixmanFrame(state, false); }
void BM_PixmanOverSolidMaskFrame(benchmark::State& state) { pixmanFrame(state, true); }
BENCHMARK(BM_PixmanOverA8Frame);
BENCHMARK(BM_PixmanOverSolidMaskFrame);

void BM_MemcpyFrame(benchmark::State& state) {
  Display d = frame();
  std::vector<uint16_t> target(d.backBuffer.size());
  for (auto _ : state) {
    std::memcpy(target.data(), d.backBuffer.data(), target.size() * 2);
    benchmark::ClobberMemory();
  }
  pixelsPerFrame(state);
}
BENCHMARK(BM_MemcpyFrame);

void BM_FadeFrame(benchmark::State& state) {
  Display d = frame();
  for (auto _ : state) {
    fadeOut(d, 22);  // a single stage, 31/32
    benchmark::ClobberMemory();
  }
  pixelsPerFrame(state);
}
BENCHMARK(BM_FadeFrame);

// A 304 x 304 cover as the album flow draws it: the centre one flat, a side
// one in perspective, both with their mirror and mask.
void BM_CoverWarp(benchmark::State& state) {
  const bool side = state.range(0) != 0;
  Surface cover = skinStrip(false);
  scaleSurface(cover, skinStrip(false), 304, 304, false);
  Surface out;
  for (auto _ : state) {
    if (side)
      warpSurface(out, cover, 0, 0, 120, 40, 0, 304, 120, 264, 0, true, true);
    else
      warpSurface(out, cover, 0, 0, 304, 0, 0, 304, 304, 304, 0, true, true);
    benchmark::DoNotOptimize(out.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * out.width * out.height);
}
BENCHMARK(BM_CoverWarp)->Arg(0)->Arg(1);

// A 1500 x 1500 cover at quality 90. Grain decides how much of the file is
// entropy-coded detail, which every decoder must read in full whatever the
// scale: 24 gives about 2.2 bits per pixel (a detailed photograph), 4 a
// smooth artwork.
std::vector<uint8_t> makeCover(unsigned grain) {
  const int n = 1500;
  std::vector<uint8_t> rgb = test::gradientRgb(n, n);
  std::mt19937 rng(9);
  for (auto& v : rgb) v = static_cast<uint8_t>(std::min<unsigned>(255u, v + rng() % grain));
  return test::encodeJpeg(rgb, n, n, 90);
}

const std::vector<uint8_t>& coverJpeg(int64_t grain) {
  static const std::vector<uint8_t> detailed = makeCover(24);
  static const std::vector<uint8_t> smooth = makeCover(4);
  return grain == 24 ? detailed : smooth;
}

void coverArgs(benchmark::internal::Benchmark* b) {
  for (int grain : {24, 4})
    for (int box : {152, 420}) b->Args({box, grain});
  b->ArgNames({"box", "grain"})->Unit(benchmark::kMillisecond);
}

void BM_CoverLoad(benchmark::State& state) {
  const auto& jpeg = coverJpeg(state.range(1));
  const int box = static_cast<int>(state.range(0));
  Surface s;
  for (auto _ : state) {
    loadImageData(s, jpeg.data(), jpeg.size(), FitBox, box, box);
    benchmark::DoNotOptimize(s.pixels.data());
  }
}
BENCHMARK(BM_CoverLoad)->Apply(coverArgs);

// libjpeg-turbo on its own at scale 1/denom into RGB.
void bareDecode(const std::vector<uint8_t>& jpeg, unsigned denom, RasterImage& out) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), jpeg.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = denom;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.channels = 3;
  out.data.resize(static_cast<size_t>(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data.data() + static_cast<size_t>(info.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

// The plainest box filter: each target pixel averages the whole source
// pixels whose start falls in its cell.
void boxFilter(const RasterImage& in, int w, int h, std::vector<uint16_t>& out) {
  out.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const int y0 = y * in.height / h, y1 = std::max(y0 + 1, (y + 1) * in.height / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * in.width / w, x1 = std::max(x0 + 1, (x + 1) * in.width / w);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* p = in.data.data() + (static_cast<size_t>(sy) * in.width + x0) * 3;
        for (int sx = x0; sx < x1; ++sx, p += 3)
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
      }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      out[static_cast<size_t>(y) * w + x] = rgb565(sum[0] / n, sum[1] / n, sum[2] / n);
    }
  }
}

void BM_BareScaledDecodeBox(benchmark::State& state) {
  const auto& jpeg = coverJpeg(state.range(1));
  const int box = static_cast<int>(state.range(0));
  const unsigned denom = box <= 1500 / 8 ? 8 : box <= 1500 / 4 ? 4 : box <= 1500 / 2 ? 2 : 1;
  RasterImage decoded;
  std::vector<uint16_t> pixels;
  for (auto _ : state) {
    bareDecode(jpeg, denom, decoded);
    boxFilter(decoded, box, box, pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_BareScaledDecodeBox)->Apply(coverArgs);

void BM_FullDecodeThenScale(benchmark::State& state) {
  const auto& jpeg = coverJpeg(state.range(1));
  const int box = static_cast<int>(state.range(0));
  RasterImage decoded, scaled;
  for (auto _ : state) {
    bareDecode(jpeg, 1, decoded);
    resampleArea(decoded, box, box, scaled);
    benchmark::DoNotOptimize(scaled.data.data());
  }
}
BENCHMARK(BM_FullDecodeThenScale)->Apply(coverArgs);

}  // namespace
}  // namespace kiv

BENCHMARK_MAIN();
