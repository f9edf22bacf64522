// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures written by the real encoders, for the loading tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace kiv::test {

// RGB bytes of a smooth gradient with a little detail, like a photograph.
inline std::vector<uint8_t> gradientRgb(int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // Runs from 0 at the left to 255 at the right; a width of 1 divides by 1 instead of 0.
      p[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      // An 8-pixel chequerboard of 96 and 160.
      p[2] = static_cast<uint8_t>(((x / 8 + y / 8) % 2) * 64 + 96);
    }
  return rgb;
}

// One interleaved scan; a progressive series; or, sequential, one scan for
// each component.
enum class JpegScans { One, Progressive, PerComponent };

// samples: w * h * components bytes in the colour space given (JCS_RGB,
// JCS_GRAYSCALE, or JCS_CMYK with Adobe's inverted inks).
inline std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& samples, int w, int h,
                                       int quality = 90, J_COLOR_SPACE space = JCS_RGB,
                                       JpegScans scans = JpegScans::One) {
  const int components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_scan_info perComponent[4];
  if (scans == JpegScans::Progressive) jpeg_simple_progression(&info);
  if (scans == JpegScans::PerComponent) {
    for (int c = 0; c < components; ++c) perComponent[c] = {1, {c, 0, 0, 0}, 0, 63, 0, 0};
    info.scan_info = perComponent;
    info.num_scans = components;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<uint8_t*>(&samples[static_cast<size_t>(info.next_scanline) * w * components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  free(buffer);
  return out;
}

// format: one of libpng's simplified PNG_FORMAT_* values; pixels in that
// layout (16-bit formats: 2 bytes per sample). colormap for the
// colour-mapped formats.
inline std::vector<uint8_t> encodePng(const void* pixels, int w, int h, uint32_t format,
                                      const void* colormap = nullptr, int colours = 0) {
  // Zeroed because libpng requires the fields not set here to be zero.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(colours);
  png_alloc_size_t size = 0;
  // With no memory given this call only finds the size needed; the second one writes the file.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap);
  out.resize(size);
  return out;
}

// An uncompressed Windows bitmap of 24 or 32 bits; negative h is top-down.
inline std::vector<uint8_t> encodeBmp(const std::vector<uint8_t>& rgb, int w, int h, int bits) {
  const int rows = h < 0 ? -h : h;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits make 15 bytes, and (120 + 31) / 32 * 4 = 16.
  const size_t stride = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
  // Zero-filled, so padding and the fourth byte of 32-bit pixels stay 0.
  std::vector<uint8_t> out(54 + stride * rows, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  // Pixels start after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  out[26] = 1;
  out[28] = static_cast<uint8_t>(bits);
  for (int y = 0; y < rows; ++y) {
    // Bottom-up files store the last row first: of 3 rows, row 0 goes to place 2.
    const int stored = h < 0 ? y : rows - 1 - y;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      uint8_t* q = &out[54 + stride * stored + static_cast<size_t>(x) * (bits / 8)];
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  }
  return out;
}

// The picture with its frame header rewritten to claim w x h, its data left
// as it is: a few kilobytes that ask a decoder for a picture of that size.
inline std::vector<uint8_t> claimJpegSize(std::vector<uint8_t> jpeg, int w, int h) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(h);
      jpeg[i + 7] = static_cast<uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(w);
      break;
    }
  return jpeg;
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write, and its own failure to
  // flush counts too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace kiv::test
