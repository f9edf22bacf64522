// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#include "graphics/draw.h"
#include "graphics/draw_test_support.h"
#include "graphics/image_decode.h"
#include "graphics/image_fixtures.h"
#include "graphics/image_load.h"

namespace kiv {
namespace {

using namespace test;

// Checks the path from encoded bytes to a Surface: recognising the format, refusing sizes that are
// too large, decoding, fitting to a box, and converting to RGB565 with an optional alpha plane.
// Pictures are made in memory by the encoders of the fixtures header and go straight to
// loadImageData, or through a file in a temporary folder when loadImage and its path handling
// matter. The fixture creates that folder before each of its tests and removes it afterwards; the
// limit, resampling, corruption and thread tests need no files and do without it.
class ImageLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "kiv-image-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern holds
    // the real folder name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    // A failed write is recorded but does not stop the test, because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(writeFile(path, bytes));
    return path;
  }
  std::string dir_;
};

TEST_F(ImageLoad, AlphaPngKeepsItsSizeAndGetsLevels) {
  const uint8_t rgba[] = {255, 0, 0, 0, 0, 255, 0, 7, 0, 0, 255, 128, 255, 255, 255, 255};
  const std::string path = file("a.png", encodePng(rgba, 4, 1, PNG_FORMAT_RGBA));
  Surface s;
  ASSERT_EQ(loadImage(s, nullptr, path.c_str(), FitNative, 0, 0), 1);
  EXPECT_EQ(s.width, 4);
  EXPECT_EQ(s.height, 1);
  ASSERT_EQ(s.alphaSize, 4u);
  EXPECT_EQ(s.alpha[0], 0);
  // Alpha is reduced from 0..255 to levels 0..32 by rounding: 7 x 32 / 255 is about 0.88 and
  // becomes 1, where truncation would make the pixel vanish.
  EXPECT_EQ(s.alpha[1], 1);
  EXPECT_EQ(s.alpha[2], 16);
  EXPECT_EQ(s.alpha[3], 32);
  // The colour is stored at full strength beside its alpha; a premultiplied blue would be about
  // half as bright here.
  EXPECT_EQ(s.pixels[2], rgb565(0, 0, 255));
  EXPECT_EQ(s.pixels[3], 0xFFFF);
}

TEST_F(ImageLoad, AlphaPngScaledIntoABoxKeepsItsMask) {
  // Left half opaque green, right half transparent: scaled up, the mask
  // keeps its halves and the colour does not darken towards the edge.
  std::vector<uint8_t> rgba(8 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      rgba[(y * 8 + x) * 4 + 1] = 255;
      rgba[(y * 8 + x) * 4 + 3] = 255;
    }
  const auto png = encodePng(rgba.data(), 8, 8, PNG_FORMAT_RGBA);
  Surface s;
  ASSERT_EQ(loadImageData(s, png.data(), png.size(), FitBox, 16, 16), 1);
  ASSERT_EQ(s.alphaSize, 256u);
  EXPECT_EQ(s.alpha[5 * 16 + 0], 32);
  EXPECT_EQ(s.alpha[5 * 16 + 15], 0);
  // Column 7 is the last green one after doubling 8 columns to 16, next to the transparent black
  // where a plain average would darken it.
  EXPECT_EQ(s.pixels[5 * 16 + 7], rgb565(0, 255, 0));
}

TEST_F(ImageLoad, PngVariantsAreExpanded) {
  const uint8_t grey[] = {0, 128, 255};
  const uint8_t paletteIndex[] = {0, 1, 1};
  const uint8_t palette[] = {10, 20, 30, 255, 200, 100, 50, 0};  // RGBA entries
  const uint16_t linear16[] = {65535, 65535, 65535, 0, 0, 0, 65535, 0, 0};
  struct Case {
    std::vector<uint8_t> bytes;
    uint16_t second;
    uint32_t alphaSize;
  } cases[] = {
      {encodePng(grey, 3, 1, PNG_FORMAT_GRAY), rgb565(128, 128, 128), 0},
      {encodePng(paletteIndex, 3, 1, PNG_FORMAT_RGBA_COLORMAP, palette, 2), rgb565(0, 0, 0), 3},
      {encodePng(linear16, 3, 1, PNG_FORMAT_LINEAR_RGB), 0, 0},
  };
  for (const Case& c : cases) {
    Surface s;
    ASSERT_EQ(loadImageData(s, c.bytes.data(), c.bytes.size(), FitNative, 0, 0), 1);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.alphaSize, c.alphaSize);
    // The palette case is checked through its mask and its opaque pixel, so its value of second is
    // never compared.
    if (c.alphaSize) {
      EXPECT_EQ(s.alpha[0], 32);
      EXPECT_EQ(s.alpha[1], 0);  // the palette's transparent entry
      EXPECT_EQ(s.pixels[0], rgb565(10, 20, 30));
    } else {
      EXPECT_EQ(s.pixels[1], c.second);
    }
  }
  Surface s;
  // Only the ends of the 16-bit range are used: 0 and 65535 become 0 and 255 whatever gamma is
  // applied in between.
  const auto& wide = cases[2].bytes;
  ASSERT_EQ(loadImageData(s, wide.data(), wide.size(), FitNative, 0, 0), 1);
  EXPECT_EQ(s.pixels[0], 0xFFFF);
  EXPECT_EQ(s.pixels[2], rgb565(255, 0, 0));
}

TEST_F(ImageLoad, JpegFitsTheBoxUpOrDown) {
  struct Case {
    int w, h, boxW, boxH, outW, outH;
  } cases[] = {{640, 480, 160, 160, 160, 120}, {480, 640, 160, 160, 120, 160},
               {40, 30, 160, 160, 160, 120},   {1500, 1500, 152, 152, 152, 152},
               {100, 100, 160, 160, 160, 160}, {1000, 10, 160, 160, 160, 1}};
  // The longer side takes the box size and the other follows in proportion, also when enlarging:
  // 640 x 480 gives 160 x 120. For 1000 x 10 the height is 1.6 and truncates to 1.
  for (const Case& c : cases) {
    const auto jpeg = encodeJpeg(gradientRgb(c.w, c.h), c.w, c.h);
    Surface s;
    ASSERT_EQ(loadImageData(s, jpeg.data(), jpeg.size(), FitBox, c.boxW, c.boxH), 1);
    EXPECT_EQ(s.width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, c.outH) << c.w << "x" << c.h;
    EXPECT_EQ(s.alphaSize, 0u);
  }
}

TEST_F(ImageLoad, ScaledJpegKeepsThePicture) {
  // A gradient survives DCT scaling and averaging: corners keep their
  // colours within JPEG's and RGB565's error.
  const int w = 640, h = 480;
  const auto jpeg = encodeJpeg(gradientRgb(w, h), w, h, 95);
  Surface s;
  ASSERT_EQ(loadImageData(s, jpeg.data(), jpeg.size(), FitBox, 160, 160), 1);
  auto red = [](uint16_t p) { return (p >> 11) << 3; };
  auto green = [](uint16_t p) { return ((p >> 5) & 63) << 2; };
  // The output is 160 x 120, so index 159 ends the first row, where red peaks, and 119 * 160
  // starts the last row, where green peaks. The limits leave room for the low bits that RGB565
  // drops.
  EXPECT_LT(red(s.pixels[0]), 16u);
  EXPECT_GT(red(s.pixels[159]), 232u);
  EXPECT_LT(green(s.pixels[0]), 16u);
  EXPECT_GT(green(s.pixels[119 * 160]), 232u);
}

TEST_F(ImageLoad, GreyAndCmykJpegsBecomeRgb) {
  const std::vector<uint8_t> grey(16 * 16, 200);
  std::vector<uint8_t> inks(16 * 16 * 4);
  // Inverted inks mean 255 is no ink and 0 is full ink: no cyan, full magenta, full yellow and no
  // black make red.
  for (size_t i = 0; i < inks.size(); i += 4) {  // red, as Adobe stores it
    inks[i] = 255;
    inks[i + 1] = 0;
    inks[i + 2] = 0;
    inks[i + 3] = 255;
  }
  Surface s;
  const auto g = encodeJpeg(grey, 16, 16, 95, JCS_GRAYSCALE);
  ASSERT_EQ(loadImageData(s, g.data(), g.size(), FitNative, 0, 0), 1);
  EXPECT_EQ(s.pixels[17], rgb565(200, 200, 200));
  const auto c = encodeJpeg(inks, 16, 16, 95, JCS_CMYK);
  ASSERT_EQ(loadImageData(s, c.data(), c.size(), FitBox, 8, 8), 1);
  EXPECT_EQ(s.width, 8);
  // Red is compared on its 5-bit scale (top value 31) and green on its 6-bit scale (top value 63),
  // with a little slack for JPEG loss.
  EXPECT_GE(s.pixels[9] >> 11, 30);
  EXPECT_LE((s.pixels[9] >> 5) & 63, 2);
}

TEST_F(ImageLoad, BuffersAreReusedWhenTheyAreLargeEnough) {
  const auto big = encodeJpeg(gradientRgb(64, 64), 64, 64);
  const auto small = encodeJpeg(gradientRgb(16, 16), 16, 16);
  Surface s;
  ASSERT_EQ(loadImageData(s, big.data(), big.size(), FitNative, 0, 0), 1);
  const uint16_t* buffer = s.pixels.data();
  // The smaller picture in between must not give the storage back, or the next large load could
  // move the buffer and the pointer check would fail.
  ASSERT_EQ(loadImageData(s, small.data(), small.size(), FitNative, 0, 0), 1);
  ASSERT_EQ(loadImageData(s, big.data(), big.size(), FitNative, 0, 0), 1);
  EXPECT_EQ(s.pixels.data(), buffer);
  Surface warped;
  warpSurface(warped, s, 0, 0, 40, 10, 0, 60, 40, 50, 0, true, true);
  const uint16_t* warpBuffer = warped.pixels.data();
  const uint8_t* warpAlpha = warped.alpha.data();
  // The same warp again needs the same space, so both the pixel and the alpha buffer must stay
  // where they are.
  warpSurface(warped, s, 0, 0, 40, 10, 0, 60, 40, 50, 0, true, true);
  EXPECT_EQ(warped.pixels.data(), warpBuffer);
  EXPECT_EQ(warped.alpha.data(), warpAlpha);
}

TEST_F(ImageLoad, FormatComesFromTheContentNotTheName) {
  const uint8_t rgba[] = {1, 2, 3, 255};
  const auto rgb = gradientRgb(8, 8);
  Surface s;
  // Each name below carries the wrong extension for its bytes, and the same Surface is reused
  // throughout, so state left by one load would show in the next.
  EXPECT_EQ(loadImage(s, nullptr, file("kiv.bmp", encodePng(rgba, 1, 1, PNG_FORMAT_RGBA)).c_str(),
                      FitNative, 0, 0),
            1);
  EXPECT_EQ(s.alphaSize, 1u);
  EXPECT_EQ(loadImage(s, nullptr, file("cover.png", encodeJpeg(rgb, 8, 8)).c_str(), FitNative, 0, 0), 1);
  EXPECT_EQ(s.width, 8);
  EXPECT_EQ(s.alphaSize, 0u);  // a reused Surface loses its old alpha
  EXPECT_EQ(loadImage(s, nullptr, file("x.jpg", encodeBmp(rgb, 8, 8, 24)).c_str(), FitNative, 0, 0), 1);
  EXPECT_EQ(loadImage(s, nullptr, file("text.jpg", {'h', 'e', 'l', 'l', 'o'}).c_str(), FitNative, 0, 0),
            0);
}

TEST_F(ImageLoad, BmpRowsAndPadding) {
  const auto rgb = gradientRgb(5, 3);  // odd width: rows padded
  for (int bits : {24, 32})
    for (int h : {3, -3}) {
      // At 24 bits a row of 5 pixels takes 15 bytes and is padded to 16; at 32 bits it takes 20
      // and needs none. A negative height stores the top row first, and the loaded height must
      // still be 3.
      const auto bmp = encodeBmp(rgb, 5, h, bits);
      Surface s;
      ASSERT_EQ(loadImageData(s, bmp.data(), bmp.size(), FitNative, 0, 0), 1) << bits << " " << h;
      ASSERT_EQ(s.height, 3);
      for (int i = 0; i < 15; ++i)
        EXPECT_EQ(s.pixels[i], rgb565(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
      // The encoder leaves the fourth byte of 32-bit pixels at zero; read as alpha, it would make
      // the whole picture transparent.
      EXPECT_EQ(s.alphaSize, 0u);
    }
}

TEST_F(ImageLoad, MissingFileLeavesNothingToDraw) {
  // Starting from a filled Surface with an alpha plane shows that a failed load clears the old
  // picture instead of leaving it to be drawn.
  Surface s = solidSurface(10, 10, 0xFFFF);
  sizeAlphaPlane(s);
  EXPECT_EQ(loadImage(s, nullptr, (dir_ + "/none.jpg").c_str(), FitBox, 160, 160), 0);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.alphaSize, 0u);
  Display d = displayOf(4, 4);
  EXPECT_EQ(blit(s, d, 0, 0, 0, 0, 0, 0, BlitCopy, 32), 0);
  EXPECT_EQ(loadImage(s, nullptr, dir_.c_str(), FitNative, 0, 0), 0);  // a folder
}

// A cover file name can point at a FIFO; opening it for reading must not
// wait for a writer, or the interface (or the cache worker) hangs.
TEST_F(ImageLoad, FifoIsRefusedWithoutWaiting) {
  const std::string path = dir_ + "/folder.jpg";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // The load runs on its own thread so that a blocked open can be timed out. The future's
  // destructor waits for that thread, so a load that never ended would hang the test as well.
  auto load = std::async(std::launch::async, [&] {
    Surface s;
    return loadImage(s, nullptr, path.c_str(), FitBox, 160, 160);
  });
  const bool finished = load.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!finished) {
    // Lets a blocked open return, so the test can end.
    const int writer = ::open(path.c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
  }
  // EXPECT rather than ASSERT, so that the result is still collected below after a timeout.
  EXPECT_TRUE(finished);
  EXPECT_EQ(load.get(), 0);
}

TEST_F(ImageLoad, SnapshotIsTheBackBufferByteForByte) {
  Display d = displayOf(240, 320, Rotation::Left);
  // Multiplying the index scatters the values, so a shifted, turned or partial copy would not
  // compare equal.
  for (size_t i = 0; i < d.backBuffer.size(); ++i)
    d.backBuffer[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  Surface s;
  sizeAlphaPlane(s);
  s.alphaSize = 7;  // left alone
  // A null path with a display takes the snapshot. The size is the physical 240 x 320 although the
  // display is turned Left, so the rows are copied without applying the rotation.
  ASSERT_EQ(loadImage(s, &d, nullptr, FitNative, 0, 0), 1);
  EXPECT_EQ(s.width, 240);
  EXPECT_EQ(s.height, 320);
  EXPECT_EQ(s.pixels, d.backBuffer);
  EXPECT_EQ(s.alphaSize, 7u);
}

TEST(ImageLimits, AbsurdSizesAreRefused) {
  const FitTarget fit{FitNative, 0, 0, {}};
  int w = 0, h = 0;
  // 8192 x 8192 is 67,108,864 pixels and is still accepted; one more row is refused, as is a side
  // of zero.
  EXPECT_TRUE(fit.sizeFor(8192, 8192, w, h));
  EXPECT_FALSE(fit.sizeFor(8192, 8193, w, h));
  EXPECT_FALSE(fit.sizeFor(0, 10, w, h));
  // A JPEG header claiming 60000 x 60000 is refused before any decoding.
  auto jpeg = claimJpegSize(encodeJpeg(gradientRgb(16, 16), 16, 16), 60000, 60000);
  Surface s;
  EXPECT_EQ(loadImageData(s, jpeg.data(), jpeg.size(), FitBox, 160, 160), 0);
  EXPECT_EQ(s.width, 0);
}

// What decoding would hold is charged from the header: a few kilobytes that
// claim a huge picture are refused before any decoding, while a baseline
// JPEG that decodes scaled down, and ordinary covers, still load.
TEST(ImageBudget, PicturesThatWouldDecodeBeyondTheBudgetAreRefused) {
  const auto tiny = gradientRgb(16, 16);
  // A JPEG split into several scans makes libjpeg keep the coefficients of the whole picture, even
  // when the output is scaled down. A baseline file with one scan can be decoded row by row at an
  // eighth of its size, which is why the two are charged differently.
  const auto progressive = encodeJpeg(tiny, 16, 16, 90, JCS_RGB, JpegScans::Progressive);
  const auto perComponent = encodeJpeg(tiny, 16, 16, 90, JCS_RGB, JpegScans::PerComponent);
  const auto baseline = encodeJpeg(tiny, 16, 16);
  // 3400 x 3400 decodes to 34.7 MB of RGB.
  const std::vector<uint8_t> grey(3400 * 3400, 90), rgb(3400 * 3400 * 3, 90);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int fit;
    bool loads;
  } cases[] = {
      {"progressive claiming 8000 x 8000", claimJpegSize(progressive, 8000, 8000), FitBox, false},
      {"a scan per component claiming 8000 x 8000", claimJpegSize(perComponent, 8000, 8000), FitBox,
       false},
      {"baseline claiming 8000 x 8000, an eighth of it", claimJpegSize(baseline, 8000, 8000), FitBox,
       true},
      {"baseline claiming 8000 x 8000 at its own size", claimJpegSize(baseline, 8000, 8000), FitNative,
       false},
      {"progressive 1500 x 1500 cover", claimJpegSize(progressive, 1500, 1500), FitBox, true},
      {"PNG of 3400 x 3400", encodePng(grey.data(), 3400, 3400, PNG_FORMAT_GRAY), FitBox, false},
      {"PNG of 2000 x 2000", encodePng(grey.data(), 2000, 2000, PNG_FORMAT_GRAY), FitBox, true},
      {"BMP of 3400 x 3400", encodeBmp(rgb, 3400, 3400, 24), FitBox, false},
      {"BMP of 2000 x 2000", encodeBmp(rgb, 2000, 2000, 24), FitBox, true},
  };
  // 8000 x 8000 is 64 million pixels, below the plain size limit, so these refusals come from the
  // budget. At its own size that is 192 MB of RGB, at an eighth only 3 MB. Among the PNG and BMP
  // cases, 2000 x 2000 needs 12 MB of RGB and passes.
  for (const Case& c : cases) {
    Surface s;
    EXPECT_EQ(loadImageData(s, c.bytes.data(), c.bytes.size(), c.fit, 160, 160), c.loads ? 1 : 0)
        << c.name;
    // The claimed files hold data for just 16 x 16 pixels. Those expected to load must still give
    // a full 160-wide picture, since libjpeg fills in missing data with a warning instead of
    // failing.
    EXPECT_EQ(s.width, c.loads ? 160 : 0) << c.name;
  }
}

TEST(ImageResample, AveragesAreasAndWeighsColourByAlpha) {
  RasterImage in{2, 2, 3, {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0}};
  RasterImage out;
  ASSERT_TRUE(resampleArea(in, 1, 1, out));
  // Two black and two white pixels average to 127.5, so either rounding is accepted.
  EXPECT_NEAR(out.data[0], 128, 1);
  RasterImage rgba{2, 1, 4, {255, 0, 0, 255, 0, 0, 0, 0}};
  ASSERT_TRUE(resampleArea(rgba, 1, 1, out));
  // Colour is averaged by alpha weight: the opaque red counts fully and the transparent pixel not
  // at all, while alpha itself averages to 127.5.
  EXPECT_EQ(out.data[0], 255);  // not darkened by the transparent black
  EXPECT_NEAR(out.data[3], 128, 1);
  RasterImage one{1, 1, 3, {10, 20, 30}};
  // Enlarging a single pixel must repeat it in all six places. The output image is reused after a
  // four-channel result, so its channel count has to follow the input.
  ASSERT_TRUE(resampleArea(one, 3, 2, out));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out.data[3 * i + 1], 20);
}

// Against a direct evaluation of the area average in floating point.
TEST(ImageResample, MatchesTheExactAreaAverage) {
  std::mt19937 rng(5);
  // The sizes cover mild and strong shrinking, enlarging, and ratios that do not divide evenly.
  // The fixed seed gives the same pixels on each run.
  const int sizes[][4] = {{61, 47, 50, 38}, {750, 7, 420, 3}, {5, 3, 13, 11}, {9, 9, 4, 6}};
  for (const auto& z : sizes) {
    RasterImage in{z[0], z[1], 3, {}};
    in.data.resize(static_cast<size_t>(z[0]) * z[1] * 3);
    for (auto& v : in.data) v = static_cast<uint8_t>(rng());
    RasterImage out;
    ASSERT_TRUE(resampleArea(in, z[2], z[3], out));
    // Target t covers t * from / to up to (t + 1) * from / to in source units. From 9 to 4, target
    // 0 covers 0 to 2.25, so sources 0 and 1 weigh 1 and source 2 weighs 0.25. Converting to
    // double first keeps the division from truncating.
    auto cover = [](int s, int t, int from, int to) {  // overlap of source s with target t
      const double lo = std::max(double(s), double(t) * from / to);
      const double hi = std::min(double(s + 1), double(t + 1) * from / to);
      return std::max(0.0, hi - lo);
    };
    for (int ty = 0; ty < z[3]; ++ty)
      for (int tx = 0; tx < z[2]; ++tx) {
        double sum = 0, area = 0;
        for (int sy = 0; sy < z[1]; ++sy)
          for (int sx = 0; sx < z[0]; ++sx) {
            const double w = cover(sx, tx, z[0], z[2]) * cover(sy, ty, z[1], z[3]);
            sum += w * in.data[(static_cast<size_t>(sy) * z[0] + sx) * 3 + 1];
            area += w;
          }
        // Only green is compared. The tolerance of just over 1 allows for rounding to a byte and
        // for the resampler's own arithmetic.
        ASSERT_NEAR(out.data[(static_cast<size_t>(ty) * z[2] + tx) * 3 + 1], sum / area, 1.01)
            << z[0] << "x" << z[1] << " -> " << z[2] << "x" << z[3] << " at " << tx << "," << ty;
      }
  }
}

// Truncations and flipped bytes of real files give a result, never a crash
// or a half-made Surface; the sanitizer build checks the memory side.
TEST(ImageCorpus, CorruptFilesNeverBreakTheLoader) {
  const auto rgb = gradientRgb(37, 23);
  std::vector<uint8_t> rgba(37 * 23 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
  const std::vector<std::vector<uint8_t>> originals = {
      encodeJpeg(rgb, 37, 23),
      encodeJpeg(rgb, 37, 23, 80, JCS_RGB, JpegScans::Progressive),
      encodePng(rgba.data(), 37, 23, PNG_FORMAT_RGBA),
      encodePng(rgb.data(), 37, 23, PNG_FORMAT_RGB),
      encodeBmp(rgb, 37, 23, 24),
      encodeBmp(rgb, 37, -23, 32)};
  std::mt19937 rng(11);
  int loaded = 0, refused = 0;
  for (const auto& original : originals) {
    // Each original yields about 40 truncations, starting with the empty file and never reaching
    // full length: 1000 bytes gives cuts every 26 bytes, from 0 to 988. Sixty copies with 1 to 8
    // changed bytes follow.
    std::vector<std::vector<uint8_t>> corpus;
    for (size_t cut = 0; cut < original.size(); cut += 1 + original.size() / 40)
      corpus.emplace_back(original.begin(), original.begin() + cut);
    for (int k = 0; k < 60; ++k) {
      auto bytes = original;
      const int flips = 1 + static_cast<int>(rng() % 8);
      // The mask lies between 1 and 255, so each step really changes the byte it hits.
      for (int f = 0; f < flips; ++f)
        bytes[rng() % bytes.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
      corpus.push_back(std::move(bytes));
    }
    for (const auto& bytes : corpus) {
      for (int fit : {FitNative, FitBox}) {
        Surface s;
        const int r = loadImageData(s, bytes.data(), bytes.size(), fit, 16, 16);
        if (r == 1) {
          ++loaded;
          // A damaged picture may load with wrong colours, but its size, pixel count and alpha
          // plane must agree; a refused one must leave both sizes at 0.
          ASSERT_GT(s.width, 0);
          ASSERT_EQ(s.pixels.size(), static_cast<size_t>(s.width) * s.height);
          ASSERT_TRUE(s.alphaSize == 0 || s.alphaSize == s.pixels.size());
        } else {
          ++refused;
          ASSERT_EQ(s.width, 0);
          ASSERT_EQ(s.height, 0);
        }
      }
    }
  }
  // Both outcomes must occur, otherwise one of the two branches above would have checked nothing.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

TEST(ImageThreads, LoadsOnSeveralThreadsAgree) {
  const auto jpeg = encodeJpeg(gradientRgb(300, 200), 300, 200);
  Surface reference;
  ASSERT_EQ(loadImageData(reference, jpeg.data(), jpeg.size(), FitBox, 64, 64), 1);
  // The vector is sized before the threads start and never grows, so the references they hold stay
  // valid.
  std::vector<Surface> results(4);
  std::vector<std::thread> threads;
  // Capturing s by reference binds to the vector element, not to the loop variable, so it outlives
  // the iteration. Each thread writes only its own Surface and shares just the read-only JPEG
  // bytes.
  for (Surface& s : results)
    threads.emplace_back([&] {
      for (int i = 0; i < 5; ++i) loadImageData(s, jpeg.data(), jpeg.size(), FitBox, 64, 64);
    });
  // All threads must have finished before the results are read, or the comparison would race with
  // their writes.
  for (auto& t : threads) t.join();
  for (const Surface& s : results) EXPECT_EQ(s.pixels, reference.pixels);
}

}  // namespace
}  // namespace kiv
