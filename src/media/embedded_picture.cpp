// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/embedded_picture.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstring>
#include <vector>

#include "platform/files.h"

namespace kiv {
namespace {

// Where the description that precedes the image ends, terminator included;
// the end of the body when it does not end.
size_t afterDescription(std::span<const uint8_t> body, size_t start) {
  bool wide = body[0] == 1 || body[0] == 2;
  if (!wide) {
    for (size_t i = start; i < body.size(); ++i)
      if (body[i] == 0) return i + 1;
  } else {
    for (size_t i = start; i + 1 < body.size(); i += 2)
      if (body[i] == 0 && body[i + 1] == 0) return i + 2;
  }
  return body.size();
}

// After the encoding byte, the MIME type and its NUL, and the picture type.
size_t descriptionStart(std::span<const uint8_t> body) {
  const void* nul = std::memchr(body.data() + 1, 0, body.size() - 1);
  if (nul == nullptr) return body.size();
  return static_cast<size_t>(static_cast<const uint8_t*>(nul) - body.data()) + 2;
}

size_t findByte(std::span<const uint8_t> body, size_t from, uint8_t a, uint8_t b) {
  for (size_t i = from; i < body.size(); ++i)
    if (body[i] == a || body[i] == b) return i;
  return body.size();
}

// Drops each 0x00 stuffed after a 0xFF, up to the end-of-image marker.
std::vector<uint8_t> resynchronisedJpeg(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  out.reserve(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0 && data[i - 1] == 0xFF) {
      if (data[i] == 0x00) continue;
      if (data[i] == 0xD9) {
        out.push_back(data[i]);
        break;
      }
    }
    out.push_back(data[i]);
  }
  return out;
}

}  // namespace

bool writePicture(std::span<const uint8_t> image, const std::string& path) {
  if (image.empty() || pictureTargetRefusal(path) != nullptr) return false;
  // What a killed extraction left is cleared first.
  removeStaleTemporaries(path);
  return replaceFile(path, std::string(image.begin(), image.end()));
}

const char* pictureTargetRefusal(const std::string& path) {
  struct stat st;
  // A name that cannot be looked at is left to the write, which fails too.
  if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
  if (S_ISLNK(st.st_mode)) return "is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "is a directory";
  return "is not a regular file";
}

bool extractPicture(std::span<const uint8_t> body, bool legacyFrame, bool fastPictures,
                    const std::string& path) {
  if (body.size() < 5) return false;
  size_t start;
  bool png = false;
  if (legacyFrame) {
    // Encoding, three-letter format and picture type come first.
    start = findByte(body, afterDescription(body, 5), 0xFF, 0x89);
  } else {
    size_t slash = 0;
    while (body.size() - slash > 4 && body[slash] != '/') ++slash;
    png = std::memcmp(body.data() + slash + 1, "png", 3) == 0;
    // A UTF-16 description begins FF FE: the image starts only after it.
    size_t from = afterDescription(body, descriptionStart(body));
    start = png ? findByte(body, from, 0x89, 0x89) : findByte(body, from, 0xFF, 0xFF);
  }
  if (start >= body.size() || pictureTargetRefusal(path) != nullptr) return false;
  std::span<const uint8_t> image = body.subspan(start);
  if (!legacyFrame && !png && !fastPictures && image.size() > 3 && image[3] == 0x00)
    return writePicture(resynchronisedJpeg(image), path);
  return writePicture(image, path);
}

}  // namespace kiv
