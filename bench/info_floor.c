// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor for a one-process tag reader: for each file named, open it and
 * pread its first 4 KiB and its last 128 bytes, and print one short line.
 * Nothing a tool that reads tags must do can cost less. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char head[4096], tail[128];
  for (int i = 1; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    ssize_t got = pread(fd, head, sizeof head, 0);
    ssize_t end = 0;
    if (fstat(fd, &st) == 0 && st.st_size >= (off_t)sizeof tail)
      end = pread(fd, tail, sizeof tail, st.st_size - (off_t)sizeof tail);
    close(fd);
    printf("{\"file\":\"%s\",\"head\":%zd,\"tail\":%zd}\n", argv[i], got, end);
  }
  return 0;
}
