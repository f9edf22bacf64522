// SPDX-License-Identifier: GPL-3.0-or-later
// The plain C reference walker the song search is measured against:
// readdir with d_type, no stat, one sort, one path a line. C and C++ both
// take it (the benchmark in-process, readdir_walker as a program).
#pragma once

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

struct Names {
  char** items;
  size_t count, capacity;
};

static inline int endsWithMp3(const char* name) {
  size_t n = strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, ".mp3") == 0;
}

static inline void walk(const char* folder, struct Names* out) {
  DIR* dir = opendir(folder);
  if (!dir) return;
  struct dirent* e;
  char path[4096];
  while ((e = readdir(dir)) != NULL) {
    if (e->d_name[0] == '.') continue;
    if (snprintf(path, sizeof path, "%s/%s", folder, e->d_name) >= (int)sizeof path) continue;
    if (e->d_type == DT_DIR) {
      walk(path, out);
    } else if (e->d_type == DT_REG && endsWithMp3(e->d_name)) {
      if (out->count == out->capacity) {
        out->capacity = out->capacity ? out->capacity * 2 : 1024;
        out->items = (char**)realloc(out->items, out->capacity * sizeof(char*));
      }
      out->items[out->count++] = strdup(path);
    }
  }
  closedir(dir);
}

static inline int compareNames(const void* a, const void* b) {
  return strcasecmp(*(char* const*)a, *(char* const*)b);
}

static inline size_t referenceWalk(const char* root, FILE* sink) {
  struct Names names = {NULL, 0, 0};
  walk(root, &names);
  qsort(names.items, names.count, sizeof(char*), compareNames);
  for (size_t i = 0; i < names.count; ++i) {
    fputs(names.items[i], sink);
    fputc('\n', sink);
    free(names.items[i]);
  }
  free(names.items);
  fflush(sink);
  return names.count;
}
