// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor for a one-process reader of FLAC, Ogg and MP4: for each file
 * named, open it, pread its first 4 KiB, then only the headers the format
 * makes a reader step over: FLAC's metadata block headers up to the audio;
 * Ogg's page headers up to the first audio page and the last 8 KiB (the
 * last page); MP4's top-level atom headers and the first 4 KiB of the
 * movie atom. Each read outside the first 4 KiB is one pread, and one
 * short line is printed per file. Nothing a reader of these files must do
 * can cost less. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char head[4096], buffer[8192];
static ssize_t headSize;
static long reads;

/* n bytes at pos, from the first 4 KiB when they lie there. */
static const unsigned char* at(int fd, uint64_t pos, size_t n) {
  if (pos + n <= (uint64_t)headSize) return head + pos;
  ++reads;
  return pread(fd, buffer, n, (off_t)pos) == (ssize_t)n ? buffer : NULL;
}

static uint32_t be32(const unsigned char* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static void flac(int fd, uint64_t size) {
  for (uint64_t pos = 4; pos + 4 <= size;) {
    const unsigned char* h = at(fd, pos, 4);
    if (!h) return;
    pos += 4 + ((uint32_t)h[1] << 16 | (uint32_t)h[2] << 8 | h[3]);
    if (h[0] & 0x80) return;
  }
}

static void ogg(int fd, uint64_t size) {
  int headers = memcmp(head + 28, "OpusHead", 8) == 0 ? 2 : 3, ended = 0;
  for (uint64_t pos = 0; ended < headers && pos + 27 <= size;) {
    const unsigned char* h = at(fd, pos, 27 + 255 <= size - pos ? 27 + 255 : 27);
    if (!h || memcmp(h, "OggS", 4) != 0) break;
    uint64_t body = 0;
    for (int i = 0; i < h[26]; ++i) {
      body += h[27 + i];
      if (h[27 + i] < 255) ++ended;
    }
    pos += 27 + h[26] + body;
  }
  if (size >= sizeof buffer) at(fd, size - sizeof buffer, sizeof buffer);
}

static void mp4(int fd, uint64_t size) {
  for (uint64_t pos = 0; pos + 8 <= size;) {
    const unsigned char* h = at(fd, pos, 8);
    if (!h || be32(h) < 8) return;
    if (memcmp(h + 4, "moov", 4) == 0) {
      at(fd, pos, size - pos < 4096 ? size - pos : 4096);
      return;
    }
    pos += be32(h);
  }
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    reads = 1;
    headSize = pread(fd, head, sizeof head, 0);
    if (headSize >= 36 && fstat(fd, &st) == 0) {
      if (memcmp(head, "fLaC", 4) == 0)
        flac(fd, (uint64_t)st.st_size);
      else if (memcmp(head, "OggS", 4) == 0)
        ogg(fd, (uint64_t)st.st_size);
      else if (memcmp(head + 4, "ftyp", 4) == 0)
        mp4(fd, (uint64_t)st.st_size);
    }
    close(fd);
    printf("{\"file\":\"%s\",\"reads\":%ld}\n", argv[i], reads);
  }
  return 0;
}
