// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a song: measuring it and reading its tags (picture extraction
// and every code page included) must neither crash nor read out of bounds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "media/media_info_reader.h"
#include "scratch_folder.h"

namespace {

struct Scratch {
  int fd = memfd_create("kiv-fuzz-song", MFD_CLOEXEC);
  std::string songPath = "/proc/self/fd/" + std::to_string(fd);
  kiv::fuzz::ScratchFolder folder;
  std::string picturePath = folder / "picture";

  Scratch() {
    if (fd < 0) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  if (ftruncate(scratch.fd, 0) != 0 || pwrite(scratch.fd, data, size, 0) != ssize_t(size)) std::abort();
  kiv::MediaInfoReader reader;
  // The last byte (an ID3v1 tag's unused genre) picks the code page its texts
  // are read in, one value in four the default.
  auto codePages = kiv::knownCodePages();
  uint8_t pick = size > 0 ? data[size - 1] : 0;
  reader.setTagCodePage(pick % 4 == 0 ? kiv::DefaultCodePage : codePages[pick / 4 % codePages.size()]);
  std::lock_guard hold(reader.objectLock());
  reader.open(scratch.songPath);
  (void)reader.durationMs();
  kiv::TrackInfo info;
  // The size's low bit picks the picture mode, so both paths are explored.
  reader.readTags(info, size & 1, scratch.picturePath);
  reader.close();
  return 0;
}
