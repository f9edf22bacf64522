// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "graphics/image_decode.h"

namespace kiv {

namespace {

struct JpegErrors {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// The library's fatal errors return to decodeJpeg's setjmp point, across
// the library's own C frames only.
[[noreturn]] void onFatal(j_common_ptr info) {
  longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings (a truncated stream, junk between markers) are not worth a word:
// the decoder fills what is missing and goes on.
void onMessage(j_common_ptr) {}

// The largest reduction whose output still covers the target in both axes.
void chooseScale(jpeg_decompress_struct& info, int targetWidth, int targetHeight) {
  for (unsigned denom : {8u, 4u, 2u}) {
    info.scale_num = 1;
    info.scale_denom = denom;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<int>(info.output_width) >= targetWidth &&
        static_cast<int>(info.output_height) >= targetHeight)
      return;
  }
  info.scale_num = 1;
  info.scale_denom = 1;
  jpeg_calc_output_dimensions(&info);
}

size_t roundUp(size_t n, size_t step) { return (n + step - 1) / step * step; }

// What the library holds for a decode at the chosen scale. A picture in
// several scans (progressive, or components in scans of their own) keeps
// every component's coefficients at full size whatever the scale; one in a
// single scan keeps an MCU row of them. Each component also has a few MCU
// rows of samples (the context its upsampling reads), and the upsampled rows
// wait for colour conversion.
size_t libraryCost(jpeg_decompress_struct& info) {
  const bool wholeImage = jpeg_has_multiple_scans(&info);
  const size_t scaled = std::max<size_t>(1, DCTSIZE * info.scale_num / info.scale_denom);
  size_t bytes = 0;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& c = info.comp_info[i];
    const size_t across = roundUp(c.width_in_blocks, c.h_samp_factor);
    const size_t down = wholeImage ? roundUp(c.height_in_blocks, c.v_samp_factor) : c.v_samp_factor;
    bytes += across * down * sizeof(JBLOCK);
    bytes += across * scaled * c.v_samp_factor * scaled * 3;
  }
  return bytes + size_t(info.output_width) * info.num_components * info.max_v_samp_factor * scaled;
}

// Adobe CMYK JPEGs store inverted inks, so the ink times black is the light.
void cmykToRgb(RasterImage& image) {
  const size_t n = static_cast<size_t>(image.width) * image.height;
  uint8_t* p = image.data.data();
  for (size_t i = 0; i < n; ++i) {
    const unsigned k = p[4 * i + 3];
    p[3 * i + 0] = static_cast<uint8_t>(p[4 * i + 0] * k / 255);
    p[3 * i + 1] = static_cast<uint8_t>(p[4 * i + 1] * k / 255);
    p[3 * i + 2] = static_cast<uint8_t>(p[4 * i + 2] * k / 255);
  }
  image.channels = 3;
  image.data.resize(n * 3);
}

}  // namespace

// Between setjmp and any longjmp back to it this function creates nothing
// with a destructor; out belongs to the caller.
bool decodeJpeg(const uint8_t* data, size_t size, const FitTarget& fit, RasterImage& out,
                int& targetWidth, int& targetHeight) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onFatal;
  errors.manager.output_message = onMessage;
  jpeg_create_decompress(&info);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!fit.sizeFor(static_cast<int>(info.image_width), static_cast<int>(info.image_height), targetWidth,
                   targetHeight)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  chooseScale(info, targetWidth, targetHeight);
  const size_t cost = libraryCost(info) + samplesCost(static_cast<int>(info.output_width),
                                                      static_cast<int>(info.output_height), cmyk ? 4 : 3,
                                                      targetWidth, targetHeight);
  if (cost > MaxDecodeBytes) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.channels = info.output_components;
  const size_t stride = static_cast<size_t>(out.width) * out.channels;
  if (!growBuffer(out.data, stride * out.height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[4];
    for (int i = 0; i < 4; ++i)
      rows[i] =
          out.data.data() + stride * std::min<size_t>(info.output_scanline + i, info.output_height - 1);
    jpeg_read_scanlines(&info, rows, 4);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (cmyk) {
    if (out.channels != 4) return false;
    cmykToRgb(out);
  }
  return out.channels == 3;
}

}  // namespace kiv
