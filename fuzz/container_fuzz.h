// SPDX-License-Identifier: GPL-3.0-or-later
// What the container targets share: the input as a song file, and the
// properties every container's tags must have. Reading a file's tags twice
// gives the same fields and the same picture (nothing carries over from
// one read to the next); every text is well-formed UTF-8 of at most
// TagTextUnits - 1 UTF-16 units; and a picture is never larger than the file it came from,
// whatever sizes the file claims.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "media/media_file.h"
#include "media/tag_text.h"  // TagTextUnits
#include "media/track_info.h"
#include "scratch_folder.h"

namespace kiv::fuzz {

class SongFile {
 public:
  SongFile() {
    if (fd_ < 0) std::abort();
  }

  // Puts the bytes in the file and opens it.
  MediaFile& hold(const uint8_t* data, size_t size) {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != ssize_t(size)) std::abort();
    if (file_.open(path_) != 0) std::abort();
    size_ = size;
    return file_;
  }

  const std::string& picturePath() const { return picturePath_; }

  // Runs read twice and checks the properties above.
  template <typename Read>
  void checkTags(Read read) {
    TrackInfo first, second;
    read(first, picturePath_);
    std::string picture = takePicture();
    read(second, picturePath_);
    if (!(first == second) || takePicture() != picture || picture.size() > size_) std::abort();
    for (const std::string* text : {&first.title, &first.artist, &first.album}) checkText(*text);
  }

 private:
  std::string takePicture() {
    std::ifstream in(picturePath_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(picturePath_.c_str());
    return bytes;
  }

  // Well-formed UTF-8 sequences, counted in the UTF-16 units they take.
  static void checkText(const std::string& text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
      auto lead = static_cast<uint8_t>(text[i]);
      size_t extra = lead < 0x80                   ? 0
                     : lead >= 0xC0 && lead < 0xE0 ? 1
                     : lead >= 0xE0 && lead < 0xF0 ? 2
                     : lead >= 0xF0 && lead < 0xF5 ? 3
                                                   : 9;
      if (extra > text.size() - i - 1) std::abort();
      for (size_t k = 1; k <= extra; ++k)
        if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) std::abort();
      units += extra == 3 ? 2 : 1;
      i += extra + 1;
    }
    if (units >= TagTextUnits) std::abort();
  }

  int fd_ = memfd_create("kiv-fuzz-song", MFD_CLOEXEC);
  std::string path_ = "/proc/self/fd/" + std::to_string(fd_);
  ScratchFolder folder_;
  std::string picturePath_ = folder_ / "picture";
  MediaFile file_;
  size_t size_ = 0;
};

}  // namespace kiv::fuzz
