// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the frame output on a Linux framebuffer device (/dev/fb0 or a
// given path) in 16-bit RGB565: the visible page is mapped once and each
// present copies the whole back buffer into it, row by row when the device
// pads its lines, pixel by pixel when the picture is turned.
// Leaves out: mode setting, page flipping, other pixel formats (refused).
#include "platform/linux/fbdev_output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kiv {

namespace {

bool isRgb565(const fb_var_screeninfo& var) {
  return var.bits_per_pixel == 16 && var.red.offset == 11 && var.red.length == 5 &&
         var.green.offset == 5 && var.green.length == 6 && var.blue.offset == 0 && var.blue.length == 5;
}

}  // namespace

void copyTurned(const uint16_t* pixels, int width, int height, uint8_t* frame, size_t lineBytes,
                Rotation turn) {
  int frameWidth = width, frameHeight = height;
  turnedSize(turn, frameWidth, frameHeight);
  for (int fy = 0; fy < frameHeight; ++fy) {
    auto* row = reinterpret_cast<uint16_t*>(frame + static_cast<size_t>(fy) * lineBytes);
    for (int fx = 0; fx < frameWidth; ++fx) {
      // The picture's (x, y) that lands on the frame's (fx, fy).
      int x = fx, y = fy;
      if (turn == Rotation::Right) {
        x = fy;
        y = height - 1 - fx;
      } else if (turn == Rotation::UpsideDown) {
        x = width - 1 - fx;
        y = height - 1 - fy;
      } else if (turn == Rotation::Left) {
        x = width - 1 - fy;
        y = fx;
      }
      row[fx] = pixels[static_cast<size_t>(y) * width + x];
    }
  }
}

FbdevOutput::FbdevOutput(std::string devicePath, Rotation turn)
    : path_(std::move(devicePath)), turn_(turn) {}

FbdevOutput::~FbdevOutput() { close(); }

int FbdevOutput::openDevice(fb_var_screeninfo& var, fb_fix_screeninfo& fix) {
  int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error_ = path_ + ": " + std::strerror(errno);
    return -1;
  }
  if (ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0 || ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0) {
    // The message is built before the descriptor is closed, since closing may change errno.
    error_ = path_ + ": not a framebuffer (" + std::strerror(errno) + ")";
    ::close(fd);
    return -1;
  }
  return fd;
}

bool FbdevOutput::probe(int& width, int& height, int& widthMm, int& heightMm) {
  fb_var_screeninfo var{};
  fb_fix_screeninfo fix{};
  int fd = openDevice(var, fix);
  if (fd < 0) return false;
  ::close(fd);
  width = static_cast<int>(var.xres);
  height = static_cast<int>(var.yres);
  widthMm = static_cast<int>(var.width);
  heightMm = static_cast<int>(var.height);
  return true;
}

bool FbdevOutput::open(int& width, int& height) {
  close();
  fb_var_screeninfo var{};
  fb_fix_screeninfo fix{};
  fd_ = openDevice(var, fix);
  if (fd_ < 0) return false;
  if (fix.type != FB_TYPE_PACKED_PIXELS || fix.visual != FB_VISUAL_TRUECOLOR || !isRgb565(var)) {
    error_ = path_ + ": not a 16-bit RGB565 framebuffer (" + std::to_string(var.bits_per_pixel) +
             " bits per pixel)";
    close();
    return false;
  }
  size_t lineBytes = fix.line_length;
  size_t offset = static_cast<size_t>(var.yoffset) * lineBytes + static_cast<size_t>(var.xoffset) * 2;
  // The last row counts only its visible pixels, not its padding. For 800x480 with 1664-byte lines
  // and no offset this is 479 * 1664 + 1600 = 798656 bytes. A yres of 0 wraps around here, and the
  // next test refuses it by itself.
  size_t needed = offset + (static_cast<size_t>(var.yres) - 1) * lineBytes + var.xres * 2u;
  if (var.xres == 0 || var.yres == 0 || lineBytes < var.xres * 2u || needed > fix.smem_len) {
    error_ = path_ + ": the visible frame does not fit the device memory";
    close();
    return false;
  }
  // The whole device memory is mapped from 0, because a mapping must start on a page boundary and
  // the visible frame need not. frame_ then points inside it, while map_ is kept for unmapping.
  void* map = mmap(nullptr, fix.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (map == MAP_FAILED) {
    error_ = path_ + ": cannot map (" + std::strerror(errno) + ")";
    close();
    return false;
  }
  map_ = static_cast<uint8_t*>(map);
  mapBytes_ = fix.smem_len;
  frame_ = map_ + offset;
  lineBytes_ = lineBytes;
  width_ = static_cast<int>(var.xres);
  height_ = static_cast<int>(var.yres);
  suspended_ = false;
  width = width_;
  height = height_;
  // Only the caller's size is turned; width_ and height_ stay the device's, and present() turns
  // them again to compare.
  turnedSize(turn_, width, height);
  return true;
}

void FbdevOutput::present(const uint16_t* pixels, int width, int height) {
  int expectedWidth = width_, expectedHeight = height_;
  turnedSize(turn_, expectedWidth, expectedHeight);
  if (!frame_ || suspended_ || width != expectedWidth || height != expectedHeight) return;
  if (turn_ != Rotation::Upright) {
    copyTurned(pixels, width, height, frame_, lineBytes_, turn_);
    return;
  }
  size_t rowBytes = static_cast<size_t>(width) * 2;
  if (lineBytes_ == rowBytes) {
    std::memcpy(frame_, pixels, rowBytes * static_cast<size_t>(height));
    return;
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(frame_ + static_cast<size_t>(y) * lineBytes_, pixels + static_cast<size_t>(y) * width,
                rowBytes);
}

// The mapping and descriptor stay; only present() is held off. Resuming draws nothing until the
// next present().
void FbdevOutput::suspend() { suspended_ = true; }

void FbdevOutput::resume() { suspended_ = false; }

// Can be called repeatedly or after a partly failed open(), as each resource is tested and then
// reset. error_ is left alone, so the reason for a refusal outlives the cleanup.
void FbdevOutput::close() {
  if (map_) munmap(map_, mapBytes_);
  if (fd_ >= 0) ::close(fd_);
  map_ = nullptr;
  frame_ = nullptr;
  mapBytes_ = 0;
  fd_ = -1;
}

}  // namespace kiv
