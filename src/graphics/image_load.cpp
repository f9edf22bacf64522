// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/image_load.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "graphics/draw.h"
#include "graphics/image_decode.h"
#include "graphics/pixel.h"

namespace kiv {

namespace {

// A file's bytes are held while it decodes, so a larger one could not
// decode within the budget.
constexpr int64_t MaxImageFileBytes = MaxDecodeBytes;

// The product is taken in 64 bits, as two valid ints can overflow an int when multiplied.
bool withinLimit(int width, int height) {
  return width > 0 && height > 0 && int64_t{width} * height <= MaxImagePixels;
}

// Width and height limits judge the picture in the file, but maxPixels judges the target: with
// maxPixels 10000, a 4000 x 3000 picture fitted to 100 x 75 passes with 7500.
bool withinLimits(const ImageLimits& limits, int width, int height, int targetWidth, int targetHeight) {
  if (limits.maxWidth > 0 && width > limits.maxWidth) return false;
  if (limits.maxHeight > 0 && height > limits.maxHeight) return false;
  return limits.maxPixels <= 0 || int64_t{targetWidth} * targetHeight <= limits.maxPixels;
}

bool readWholeFile(const char* path, SampleBuffer& bytes) {
  // O_NONBLOCK: a FIFO under a picture's name must not wait for a writer.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A failed open leaves no descriptor to close. After this point the descriptor belongs to the
  // FILE, except when fdopen itself fails and it must be closed by hand.
  if (fd < 0) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(fdopen(fd, "rb"), std::fclose);
  if (!file) {
    ::close(fd);
    return false;
  }
  struct stat info;
  // The check is made on the open descriptor, so it describes the very file that is read even if
  // the path is replaced meanwhile. Directories, FIFOs and devices fail S_ISREG.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      info.st_size > MaxImageFileBytes)
    return false;
  if (!growBuffer(bytes, static_cast<size_t>(info.st_size))) return false;
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  // The file may have shrunk since fstat, so the buffer is cut to what arrived and the decoder
  // sees no unwritten bytes.
  bytes.resize(got);
  return got > 0;
}

// The target size is filled in by the chosen decoder through fit.sizeFor, so it has meaning only
// when this returns true.
bool decode(const uint8_t* data, size_t size, const FitTarget& fit, RasterImage& image, int& targetWidth,
            int& targetHeight) {
  switch (sniffImageFormat(data, size)) {
    case ImageFormat::Jpeg: return decodeJpeg(data, size, fit, image, targetWidth, targetHeight);
    case ImageFormat::Png: return decodePng(data, size, fit, image, targetWidth, targetHeight);
    case ImageFormat::Bmp: return decodeBmp(data, size, fit, image, targetWidth, targetHeight);
    case ImageFormat::Unknown: break;
  }
  return false;
}

// One pass with shifts: 8-bit channels to RGB565, 8-bit alpha to a level.
bool storeInSurface(const RasterImage& image, Surface& surface) {
  if (!sizeSurface(surface, image.width, image.height)) return false;
  const bool alpha = image.channels == 4;
  if (alpha && !sizeAlphaPlane(surface)) {
    // The surface has already been sized here, so the failure has to undo that for a failed load
    // to leave nothing to draw.
    resetSurface(surface, false);
    return false;
  }
  // The surface's pixel count bounds the loop while p walks the image, so the two must describe
  // the same width x height.
  const size_t n = surface.pixels.size();
  const uint8_t* p = image.data.data();
  for (size_t i = 0; i < n; ++i, p += image.channels) {
    // Low bits are dropped: 255, 128, 0 becomes 31, 32, 0, which packs to 0xFC00.
    surface.pixels[i] = rgb565(p[0], p[1], p[2]);
    if (alpha) surface.alpha[i] = alphaLevel(p[3]);
  }
  return true;
}

int snapshot(Surface& surface, const Display* display) {
  if (display == nullptr || display->backBuffer.empty()) return 0;
  if (!sizeSurface(surface, display->physWidth, display->physHeight)) return 0;
  // The length comes from the back buffer, so it must hold no more than physWidth x physHeight
  // pixels.
  std::memcpy(surface.pixels.data(), display->backBuffer.data(),
              display->backBuffer.size() * sizeof(uint16_t));
  return 1;
}

}  // namespace

// The source size is checked before fitIntoBox works with it, and the target again afterwards
// because a box can enlarge the picture or be empty. A fitMode other than FitBox keeps the native
// size. The target may have been written even when the result is false.
bool FitTarget::sizeFor(int width, int height, int& targetWidth, int& targetHeight) const {
  if (!withinLimit(width, height)) return false;
  if (fitMode == FitBox) {
    fitIntoBox(width, height, boxWidth, boxHeight, targetWidth, targetHeight);
  } else {
    targetWidth = width;
    targetHeight = height;
  }
  return withinLimit(targetWidth, targetHeight) &&
         withinLimits(limits, width, height, targetWidth, targetHeight);
}

// Each length test comes before the bytes it covers. Two letters are enough for BMP, so decodeBmp
// has to check the header itself.
ImageFormat sniffImageFormat(const uint8_t* data, size_t size) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
  if (size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFormat::Bmp;
  return ImageFormat::Unknown;
}

int loadImageData(Surface& surface, const uint8_t* data, size_t size, int fitMode, int boxWidth,
                  int boxHeight, const ImageLimits& limits) {
  // Cleared before the first return, so each failure in decoding or resampling leaves a 0 x 0
  // surface.
  surface.width = surface.height = 0;
  surface.alphaSize = 0;
  if (data == nullptr || size == 0) return 0;
  const FitTarget fit{fitMode, boxWidth, boxHeight, limits};
  RasterImage decoded;
  int targetWidth = 0, targetHeight = 0;
  if (!decode(data, size, fit, decoded, targetWidth, targetHeight)) return 0;
  // No resample is needed when the decoder already hit the target: an 800 x 600 JPEG wanted at 400
  // x 300 is decoded at half scale and stored directly.
  if (decoded.width == targetWidth && decoded.height == targetHeight)
    return storeInSurface(decoded, surface) ? 1 : 0;
  RasterImage resampled;
  if (!resampleArea(decoded, targetWidth, targetHeight, resampled)) return 0;
  return storeInSurface(resampled, surface) ? 1 : 0;
}

int loadImage(Surface& surface, const Display* display, const char* path, int fitMode, int boxWidth,
              int boxHeight, const ImageLimits& limits) {
  // The snapshot branch comes before the clearing below, which would otherwise wipe the alpha
  // state it must keep.
  if (path == nullptr) return snapshot(surface, display);
  // Cleared here too, because a failed read returns without reaching loadImageData.
  surface.width = surface.height = 0;
  surface.alphaSize = 0;
  SampleBuffer bytes;
  if (!readWholeFile(path, bytes)) return 0;
  return loadImageData(surface, bytes.data(), bytes.size(), fitMode, boxWidth, boxHeight, limits);
}

}  // namespace kiv
