// SPDX-License-Identifier: GPL-3.0-or-later
// The reference walker as a program, run beside `kiv --list-songs`.
// Usage: readdir_walker FOLDER
#include "readdir_walk.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  referenceWalk(argv[1], stdout);
  return ferror(stdout) ? 1 : 0;
}
