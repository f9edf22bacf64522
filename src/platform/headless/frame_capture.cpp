// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the headless frame output: the last presented frame is kept
// (not while suspended) and can be written as a PNG with libpng.
// Leaves out: showing anything.
#include "platform/headless/frame_capture.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace kiv {

namespace {

// Kept free of C++ objects: libpng leaves by longjmp on errors.
bool writeRgbPng(FILE* file, const uint8_t* rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns zero when first called. An error in a later libpng call jumps back here with a
  // nonzero value, so this one branch frees everything for all of them. The file stays open and is
  // the caller's to close.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

FrameCapture::FrameCapture(int panelWidth, int panelHeight)
    : panelWidth_(panelWidth), panelHeight_(panelHeight) {}

bool FrameCapture::open(int& width, int& height) {
  if (panelWidth_ <= 0 || panelHeight_ <= 0) {
    error_ = "no panel size";
    return false;
  }
  open_ = true;
  // Opening again also ends a suspension left from before.
  suspended_ = false;
  width = panelWidth_;
  height = panelHeight_;
  return true;
}

void FrameCapture::present(const uint16_t* pixels, int width, int height) {
  // A frame of another size is dropped whole and not counted, so after a resize the caller must
  // present at the new size.
  if (!open_ || suspended_ || width != panelWidth_ || height != panelHeight_) return;
  frame_.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
  frameWidth_ = width;
  frameHeight_ = height;
  ++presentCount_;
}

void FrameCapture::suspend() { suspended_ = true; }

void FrameCapture::resume() { suspended_ = false; }

// The last frame is kept, so it can still be written after closing.
void FrameCapture::close() { open_ = false; }

bool FrameCapture::resize(int width, int height) {
  if (!open_ || width <= 0 || height <= 0) return false;
  // The kept frame has its own width and height, so until the next present writePng still writes
  // it at its old size.
  panelWidth_ = width;
  panelHeight_ = height;
  return true;
}

bool FrameCapture::writePng(const std::string& path) {
  if (frame_.empty()) {
    error_ = "no frame has been presented";
    return false;
  }
  std::vector<uint8_t> rgb(frame_.size() * 3);
  for (size_t i = 0; i < frame_.size(); ++i) {
    // Replicating the top bits makes white 255 and keeps every value exact
    // when read back into RGB565.
    uint16_t p = frame_[i];
    uint8_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    // A red of 16 becomes 128 + 4 = 132, and 132 >> 3 is 16 again.
    rgb[i * 3] = static_cast<uint8_t>(r << 3 | r >> 2);
    rgb[i * 3 + 1] = static_cast<uint8_t>(g << 2 | g >> 4);
    rgb[i * 3 + 2] = static_cast<uint8_t>(b << 3 | b >> 2);
  }
  // Written beside the target, so the rename stays within one folder and a failed write leaves the
  // old picture alone.
  std::string partial = path + ".part";
  FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) {
    error_ = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // Cleared so that a nonzero value below comes from a call made after this point; zero is
  // reported as an encoder failure.
  errno = 0;
  bool written = writeRgbPng(file, rgb.data(), frameWidth_, frameHeight_);
  // The call stands before "&& written" so that it runs even after a failure; in the next line
  // this is what gets the file closed.
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
    error_ = "cannot write " + path + ": " + (errno ? std::strerror(errno) : "PNG encoder failed");
    // Comes after the message is built, because a failing remove would overwrite errno.
    std::remove(partial.c_str());
    return false;
  }
  error_.clear();
  return true;
}

}  // namespace kiv
