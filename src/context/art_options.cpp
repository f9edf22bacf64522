// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/art_options.h"

#include "context/app.h"

namespace kiv {

// Gathers the picture options as they stand at the call; the log callback exists only if DebugOn
// was set then, and app must outlive it.
ArtOptions artOptions(App& app) {
  ArtOptions o;
  o.AlwaysLoadEmbedAlbumPic = app.settings.AlwaysLoadEmbedAlbumPic != 0;
  o.FastAlbumPic = app.settings.FastAlbumPic != 0;
  o.extractionFile = app.skin.embeddedPicturePath;
  if (app.settings.DebugOn) o.log = [&app](const std::string& line) { app.debug("%s", line.c_str()); };
  return o;
}

}  // namespace kiv
