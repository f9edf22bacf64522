// SPDX-License-Identifier: GPL-3.0-or-later
// A JPEG decoded to RGB by libjpeg alone, at an eighth of its size and with
// nothing charged or checked: what the benchmarks set KIV's loader against.
#pragma once

#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline bool decodeEighthWithLibjpeg(const std::string& path, std::vector<unsigned char>& row) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  errors.emit_message = [](j_common_ptr, int) {};  // a short stream is filled, not fatal
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.scale_num = 1;
  info.scale_denom = 8;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  row.resize(static_cast<size_t>(info.output_width) * 3);
  unsigned char* rows[] = {row.data()};
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return true;
}

}  // namespace bench
