// SPDX-License-Identifier: GPL-3.0-or-later
// Apart from the other file helpers: the song lists, which use those,
// load no GLib.
#include <glib.h>

#include <cstring>

#include "platform/files.h"

namespace kiv {

std::string pathFromFileUri(const std::string& uri) {
  // GLib takes only file: URIs and undoes the escapes; a file on another
  // host is not ours to play.
  gchar* host = nullptr;
  gchar* name = g_filename_from_uri(uri.c_str(), &host, nullptr);
  bool local = name && (!host || std::strcmp(host, "localhost") == 0);
  std::string path = local ? name : "";
  g_free(name);
  g_free(host);
  return path;
}

}  // namespace kiv
