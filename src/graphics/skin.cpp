// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/skin.h"

#include <sys/stat.h>

#include <algorithm>

#include "graphics/draw.h"
#include "graphics/image_load.h"
#include "graphics/text.h"
#include "platform/files.h"
#include "platform/ui_scale.h"

namespace kiv {

namespace {

constexpr int TransportBarHeight = 50;
constexpr int ListBarHeight = 75;
constexpr int CreditHeight = 13;
// No picture is drawn larger than the screen: four times its long side in
// either direction leaves room for any rotation and strip.
constexpr int MaxPictureScreens = 4;
// The decoded pictures together; the default skins need under 2 MiB.
constexpr int64_t SkinBudgetBytes = 64ll * 1024 * 1024;
// A pixel's colour and its alpha level, the most a picture keeps of it.
constexpr int64_t BytesPerPixel = sizeof(uint16_t) + sizeof(uint8_t);

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string programFolder() {
  std::string path = programPath();
  if (path.empty()) return {};
  const size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The status icons' cuts are fixed, so their picture's width tells how many
// pixels per unit the skin's strips hold: 1 in a skin that draws them
// enlarged, the UI scale's own in one made for it. One that does not divide
// the scale cannot be drawn in whole pixels and is taken as 1.
int stripScaleOf(const Surface& statusIcons, int uiScale) {
  constexpr int UnitsWide = statusIconOffsets.back() + statusIconWidths.back();
  const int k = statusIcons.width / UnitsWide;
  return k >= 1 && k <= uiScale && uiScale % k == 0 ? k : 1;
}

// The bars are one picture stretched; from an empty one they stay empty.
void scaleBar(Surface& bar, const Surface& source, int width, int height) {
  resetSurface(bar, false);
  if (source.hasPixels()) scaleSurface(bar, source, width, height, false);
}

}  // namespace

std::vector<std::string> skinPlaces() { return skinPlacesFor(programFolder()); }

// An installed program finds its own share/kiv first, so a package built
// for another prefix, or a moved install, works; only a program still in
// the build tree looks into the sources.
std::vector<std::string> skinPlacesFor(const std::string& programFolder) {
  std::vector<std::string> places;
  if (!programFolder.empty()) {
    places.push_back(programFolder);
    const size_t slash = programFolder.rfind('/');
    if (slash != std::string::npos && programFolder != "/")
      places.push_back(programFolder.substr(0, slash) + "/share/kiv");
    const std::string build = KIV_BINARY_DIR;
    if (programFolder == build || programFolder.rfind(build + "/", 0) == 0)
      places.emplace_back(KIV_SOURCE_DIR);
  }
  places.emplace_back(KIV_INSTALL_DATADIR);
  return places;
}

std::string findSkinFolder(const std::string& explicitFolder, int uiScale,
                           const std::vector<std::string>& places) {
  if (!explicitFolder.empty()) return explicitFolder;
  for (const std::string& place : places) {
    const std::string base = place == "/" ? "" : place;
    const std::string own = base + "/gfx-" + std::to_string(uiScale) + "x";
    if (uiScale >= 2 && uiScale <= MaxUiScale && isFolder(own)) return own;
    if (isFolder(base + "/gfx")) return base + "/gfx";
  }
  return {};
}

void loadSkin(Skin& skin, const SkinRequest& request, const Display& display, FontLibrary& fonts,
              const std::function<void(const std::string&)>& debug) {
  auto say = [&debug](const std::string& line) {
    if (debug) debug(line);
  };
  say("Start loading gfx");
  skin.folder = request.folder;
  const int s = request.uiScale;
  const int longSide = std::max(request.screenWidth, request.screenHeight);

  // The extraction files are written later; their folder must exist by then.
  if (!request.cacheFolder.empty()) {
    makeDirectories(request.cacheFolder);
    skin.embeddedPicturePath = request.cacheFolder + "/kiv.bmp";
    skin.flowPicturePath = request.cacheFolder + "/kivaf.bmp";
    skin.flowWorkerPicturePath = request.cacheFolder + "/kivafbg.bmp";
  }

  // A picture too large to be drawn, or beyond what the skin may still
  // hold, fails like a broken one; both are known before decoding.
  int64_t budget = SkinBudgetBytes;
  auto load = [&](Surface& surface, const char* name, int fit = FitNative, int box = 0) {
    const std::string path = request.folder.empty() ? std::string() : request.folder + "/" + name;
    const int maxSide = longSide > 0 ? MaxPictureScreens * longSide : 0;
    // At least 1: a limit of 0 would mean none.
    const ImageLimits limits{maxSide, maxSide, std::max<int64_t>(budget / BytesPerPixel, 1)};
    if (loadImage(surface, &display, path.c_str(), fit, box, box, limits) == 0) {
      say("Skin picture not loaded: " + path);
      return;
    }
    budget -= int64_t{surface.width} * surface.height * sizeof(uint16_t) + surface.alphaSize;
  };

  load(skin.barBackground, "sttopbar.png");
  renderText(skin.creditLine, fonts, CreditHeight * s, 400, colourRef(200, 200, 200), CreditLine,
             TextSingleLine, 0, 0, 0, 0);
  scaleBar(skin.transportBarBackground, skin.barBackground, longSide, TransportBarHeight * s);

  load(skin.play, "pplay.png");
  load(skin.pause, "ppause.png");
  load(skin.forward, "pforward.png");
  load(skin.backward, "pbackward.png");
  load(skin.pressed, "ppressed.png");
  load(skin.repeat, "prepeat.png");
  load(skin.shuffle, "pshuffle.png");
  load(skin.volumeKnob, "pbarbutton.png");
  load(skin.seekKnob, "psbarbutton.png");
  load(skin.upperButtons, "pubuttons.png");
  load(skin.defaultAlbumPicture, "pmusic.png", FitBox, request.albumPictureSide);
  load(skin.defaultAlbumPictureSmall, "pmusic.png", FitBox, request.smallPictureSide);
  load(skin.playingMarker, "pplays.png");
  load(skin.pausedMarker, "ppauses.png");
  load(skin.findMagnifier, "pfind.png");
  load(skin.findClear, "pfindclear.png");
  load(skin.volumeOn, "pbaron.png");
  load(skin.volumeOff, "pbaroff.png");
  load(skin.seekOn, "pbarson.png");
  load(skin.seekOff, "pbarsoff.png");
  load(skin.flowPlay, "pplayaf.png");
  load(skin.flowPause, "ppauseaf.png");
  load(skin.flowInfo, "pinfoaf.png");
  load(skin.flowPressed, "ppressedaf.png");
  load(skin.trackListBackground, "pabg.png");
  load(skin.folderListBackground, "pbg.png");
  load(skin.bottomButton, "stbutton.png");
  load(skin.subfolderMarker, "subbutton.png");
  load(skin.statusIcons, "system.png");
  load(skin.keyboardKeys, "kbkey.png");
  load(skin.keyboardStrip, "kbstrip.png");
  load(skin.keyboardBand, "kbband.png");
  load(skin.keyboardSymbols, "kbsymbols.png");

  const int k = skin.stripScale = stripScaleOf(skin.statusIcons, s);
  skin.buttonFrameWidth = skin.bottomButton.width / 3 / k;
  skin.buttonHeight = skin.bottomButton.height / k;
  skin.seekBarWidth = skin.seekOn.width / k;
  skin.seekBarHeight = skin.seekOn.height / k;
  skin.volumeBarWidth = skin.volumeOn.width / k;
  skin.volumeBarHeight = skin.volumeOn.height / k;
  skin.upperButtonsWidth = skin.upperButtons.width / k;
  skin.shuffleFrameWidth = skin.shuffle.width / 2;
  skin.repeatFrameWidth = skin.repeat.width / 3;

  skin.blackBrush = makeBrush(rgb565(0, 0, 0));
  skin.lightGreyBrush = makeBrush(rgb565(230, 230, 230));
  skin.blueBrush = makeBrush(rgb565(31, 153, 255));

  scaleBar(skin.listBarBackground, skin.barBackground, longSide, ListBarHeight * s);
}

}  // namespace kiv
