// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/image_fixtures.h"
#include "graphics/pixel.h"
#include "graphics/skin.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Loads skins into a fresh Skin, from the source tree's folders or from altered copies in
// temporary folders, and checks the pictures, the sizes derived from them and the lines logged on
// the way. A load case prepares its files first, describes folder, cache and scale through
// request(), calls loadSkin and then reads the Skin, often by walking pictures(). The font library
// is the one object kept between cases. The SkinFolder cases at the end load nothing: they check
// which folder is chosen and in which order places are searched.
FontLibrary& fonts() {
  static FontLibrary library;
  return library;
}

// Every picture of the skin with the file it comes from.
std::vector<std::pair<const char*, const Surface*>> pictures(const Skin& s) {
  // The pointers lead into s, so the list must not outlive the Skin. pmusic.png stands twice
  // because it fills two surfaces of different size. Surfaces made during loading, such as the bar
  // backgrounds and the credit line, are not listed and need checks of their own. The budget test
  // relies on the first eight entries keeping this order.
  return {{"sttopbar.png", &s.barBackground},
          {"pplay.png", &s.play},
          {"ppause.png", &s.pause},
          {"pforward.png", &s.forward},
          {"pbackward.png", &s.backward},
          {"ppressed.png", &s.pressed},
          {"prepeat.png", &s.repeat},
          {"pshuffle.png", &s.shuffle},
          {"pbarbutton.png", &s.volumeKnob},
          {"psbarbutton.png", &s.seekKnob},
          {"pubuttons.png", &s.upperButtons},
          {"pmusic.png", &s.defaultAlbumPicture},
          {"pmusic.png", &s.defaultAlbumPictureSmall},
          {"pplays.png", &s.playingMarker},
          {"ppauses.png", &s.pausedMarker},
          {"pbaron.png", &s.volumeOn},
          {"pbaroff.png", &s.volumeOff},
          {"pbarson.png", &s.seekOn},
          {"pbarsoff.png", &s.seekOff},
          {"pplayaf.png", &s.flowPlay},
          {"ppauseaf.png", &s.flowPause},
          {"pinfoaf.png", &s.flowInfo},
          {"ppressedaf.png", &s.flowPressed},
          {"pabg.png", &s.trackListBackground},
          {"pbg.png", &s.folderListBackground},
          {"stbutton.png", &s.bottomButton},
          {"subbutton.png", &s.subfolderMarker},
          {"system.png", &s.statusIcons},
          {"kbkey.png", &s.keyboardKeys},
          {"kbstrip.png", &s.keyboardStrip},
          {"kbband.png", &s.keyboardBand},
          {"kbsymbols.png", &s.keyboardSymbols}};
}

// Derives every size from a 240 x 320 unit screen: scale 2 gives 480 x 640 pixels, an album
// picture of 420 and a small one of 66. The long side, 320 * scale, also sets how large a skin
// picture may be in the tests below.
SkinRequest request(const std::string& folder, const std::string& cache, int scale) {
  SkinRequest r;
  r.folder = folder;
  r.cacheFolder = cache;
  r.uiScale = scale;
  r.screenWidth = 240 * scale;
  r.screenHeight = 320 * scale;
  r.albumPictureSide = 210 * scale;
  r.smallPictureSide = 33 * scale;
  return r;
}

// Copies only the regular files directly inside the folder, not subfolders. A file that already
// exists in the target makes copy_file throw, so the target has to be new.
void copySkin(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), to + "/" + entry.path().filename().string());
}

TEST(SkinLoad, DefaultSkinsLoadWholeWithBalancedStrips) {
  test::TempDir cache;
  Display display;
  for (int scale : {1, 2, 3, 4}) {
    SCOPED_TRACE(scale);
    Skin skin;
    std::vector<std::string> lines;
    const std::string folder = findSkinFolder("", scale, {KIV_SOURCE_DIR});
    loadSkin(skin, request(folder, cache / "kiv", scale), display, fonts(),
             [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(lines, std::vector<std::string>{"Start loading gfx"});  // nothing failed to load
    for (auto [name, surface] : pictures(skin)) {
      EXPECT_TRUE(surface->hasPixels()) << name;
    }

    // Strips cut without remainder; the ones placed by units keep their
    // single size where they are drawn doubled (scale 2), and their units
    // at every scale.
    const int k = scale >= 3 ? scale : 1;
    // k is 1 at scales 1 and 2 and the scale itself at 3 and 4, so the 70-unit upper button strip
    // is 70, 70, 210 and 280 pixels wide. Widths compared without k or scale are in units, while
    // the repeat and shuffle frames are in screen pixels.
    EXPECT_EQ(skin.stripScale, k);
    EXPECT_EQ(skin.bottomButton.width % 3, 0);
    EXPECT_EQ(skin.keyboardKeys.width % KeyboardKeyFaces, 0);
    EXPECT_EQ(skin.keyboardSymbols.width % KeyboardSymbolCount, 0);
    EXPECT_EQ(skin.buttonFrameWidth, 68);
    EXPECT_EQ(skin.buttonHeight, 30);
    EXPECT_EQ(skin.upperButtonsWidth, 37 + 33);
    EXPECT_EQ(skin.seekBarWidth, 104);
    EXPECT_EQ(skin.volumeBarWidth, 120);
    EXPECT_EQ(skin.repeatFrameWidth, 30 * scale);
    EXPECT_EQ(skin.shuffleFrameWidth, 30 * scale);
    EXPECT_EQ(skin.upperButtons.width, (37 + 33) * k);
    EXPECT_EQ(skin.statusIcons.width, (statusIconOffsets[7] + statusIconWidths[7]) * k);
    EXPECT_EQ(skin.statusIcons.height, 16 * k);
    // Neighbouring icons may touch but not overlap, which also keeps the offsets in ascending
    // order.
    for (int i = 1; i < StatusIconCount; ++i)
      EXPECT_LE(statusIconOffsets[i - 1] + statusIconWidths[i - 1], statusIconOffsets[i]);
    // Three bottom buttons and their margins fit across the 240-unit width.
    EXPECT_LE(10 + 3 * skin.buttonFrameWidth + 10 + 2 * 4, 240);
    // Previous, play and next do not overlap at their formula positions.
    const int ws = 240 * scale;
    // The outer buttons mirror each other: one starts one and a half widths from the left, the
    // other ends one and a half widths from the right. With 40-pixel buttons on a 240-pixel screen
    // they start at 60 and 140, and the second ends at 180.
    const int prevX = skin.backward.width * 3 / 2, playX = (ws - skin.play.width) / 2;
    const int nextX = ws - skin.forward.width * 5 / 2;
    EXPECT_LE(prevX + skin.backward.width, playX);
    EXPECT_LE(playX + skin.play.width, nextX);

    // Both bars are as wide as the screen's long side, 320 units, not its 240-unit width.
    EXPECT_EQ(skin.transportBarBackground.width, 320 * scale);
    EXPECT_EQ(skin.transportBarBackground.height, 50 * scale);
    EXPECT_EQ(skin.listBarBackground.width, 320 * scale);
    EXPECT_EQ(skin.listBarBackground.height, 75 * scale);
    EXPECT_TRUE(skin.listBarBackground.hasAlpha());  // translucent bars
    EXPECT_EQ(skin.defaultAlbumPicture.width, 210 * scale);
    EXPECT_EQ(skin.defaultAlbumPictureSmall.height, 33 * scale);
    EXPECT_EQ(skin.creditLine.height, 13 * scale);
    EXPECT_GT(skin.creditLine.width, 0);
  }
}

// A skin with single-size strips at scale 3 or 4 (gfx-3x missing, or one of
// the user's) draws them enlarged, at the same units.
TEST(SkinLoad, StripsOfAnotherResolutionAreDrawnEnlarged) {
  test::TempDir cache;
  Display display;
  // The gfx-2x case expects 1 as well, because that folder keeps its unit-placed strips at single
  // size.
  struct Case {
    const char* folder;
    int scale, stripScale;
  } cases[] = {{"gfx", 3, 1}, {"gfx", 4, 1}, {"gfx-2x", 4, 1}, {"gfx-4x", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " at scale " + std::to_string(c.scale));
    Skin skin;
    // The folder is given directly, since findSkinFolder would prefer the one that matches the
    // scale.
    loadSkin(skin, request(KIV_SOURCE_DIR "/" + std::string(c.folder), cache / "kiv", c.scale), display,
             fonts());
    EXPECT_EQ(skin.stripScale, c.stripScale);
    EXPECT_EQ(skin.buttonFrameWidth, 68);
  }
}

TEST(SkinLoad, BrushesAndExtractionFiles) {
  test::TempDir cache;
  Skin skin;
  Display display;
  // The test creates neither level of deep/kiv, so loading has to make the parent folder too.
  loadSkin(skin, request(KIV_SOURCE_DIR "/gfx", cache / "deep/kiv", 1), display, fonts());
  EXPECT_EQ(skin.blackBrush.kind, BrushKind);
  EXPECT_EQ(skin.blackBrush.colour, 0);
  EXPECT_EQ(skin.lightGreyBrush.colour, rgb565(230, 230, 230));
  EXPECT_EQ(skin.blueBrush.colour, rgb565(31, 153, 255));
  EXPECT_EQ(skin.embeddedPicturePath, cache / "deep/kiv/kiv.bmp");
  EXPECT_EQ(skin.flowPicturePath, cache / "deep/kiv/kivaf.bmp");
  EXPECT_EQ(skin.flowWorkerPicturePath, cache / "deep/kiv/kivafbg.bmp");
  EXPECT_TRUE(fs::is_directory(cache / "deep/kiv"));
}

TEST(SkinLoad, StripWidthsFollowThePictures) {
  test::TempDir dir;
  copySkin(KIV_SOURCE_DIR "/gfx", dir / "gfx");
  // copySkin has already placed files of these names, and without overwrite_existing the copy
  // would throw.
  for (const char* name : {"pshuffle.png", "prepeat.png"})
    fs::copy_file(std::string(KIV_TEST_DATA "/graphics/skin/") + name, dir / "gfx" + "/" + name,
                  fs::copy_options::overwrite_existing);
  Skin skin;
  Display display;
  loadSkin(skin, request(dir / "gfx", dir / "cache", 1), display, fonts());
  EXPECT_EQ(skin.shuffleFrameWidth, 32);  // 64 wide, two frames
  EXPECT_EQ(skin.repeatFrameWidth, 30);   // 90 wide, three frames
}

TEST(SkinLoad, MissingOrBrokenFilesLeaveOnlyTheirPicturesEmpty) {
  test::TempDir dir;
  copySkin(KIV_SOURCE_DIR "/gfx", dir / "gfx");
  // Three ways to fail: a file that is absent, one cut short and one whose content is no picture
  // at all.
  fs::remove(dir / "gfx/system.png");
  fs::resize_file(dir / "gfx/stbutton.png", 40);  // truncated mid-header
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // loadSkin reads it.
  std::ofstream(dir / "gfx/sttopbar.png", std::ios::trunc) << "not a picture";

  Skin skin;
  Display display;
  std::vector<std::string> lines;
  loadSkin(skin, request(dir / "gfx", dir / "cache", 1), display, fonts(),
           [&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(skin.statusIcons.hasPixels());
  EXPECT_FALSE(skin.bottomButton.hasPixels());
  EXPECT_EQ(skin.buttonFrameWidth, 0);
  EXPECT_EQ(skin.buttonHeight, 0);
  EXPECT_FALSE(skin.barBackground.hasPixels());
  // Both bar backgrounds depend on sttopbar.png and stay empty with it, but they add no log line
  // of their own.
  EXPECT_FALSE(skin.transportBarBackground.hasPixels());
  EXPECT_FALSE(skin.listBarBackground.hasPixels());
  EXPECT_EQ(lines.size(), 4u);  // the start line and one per picture not loaded
  for (auto [name, surface] : pictures(skin)) {
    const std::string n = name;
    if (n != "system.png" && n != "stbutton.png" && n != "sttopbar.png") {
      EXPECT_TRUE(surface->hasPixels()) << name;
    }
  }
  EXPECT_TRUE(skin.creditLine.hasPixels());
}

// A few hundred bytes whose header claims width x height: the decoder would
// fill the whole size from almost nothing.
void writeClaimingJpeg(const std::string& path, int width, int height) {
  // Encodes a real 8 x 8 picture and then changes only the size it claims. The tests save it under
  // .png names and still expect it to load, so the loader must go by content, not by extension.
  test::writeFile(path,
                  test::claimJpegSize(test::encodeJpeg(test::gradientRgb(8, 8), 8, 8), width, height));
}

// Counts two bytes per pixel plus the alpha plane, so 2400 x 2400 without alpha is 11,520,000
// bytes. The first factor is widened so that the product is computed in 64 bits.
int64_t decodedBytes(const Skin& skin) {
  int64_t total = 0;
  for (auto [name, surface] : pictures(skin))
    total += int64_t{surface->width} * surface->height * 2 + surface->alphaSize;
  return total;
}

// Nothing is drawn beyond four times the screen's long side (320 here), so
// larger pictures are refused from their header.
TEST(SkinLoad, PicturesLargerThanEverDrawnAreRefusedLikeBrokenOnes) {
  // The limit is 4 * 320 = 1280, inclusive, and holds for each side alone: 1281 x 8 is refused
  // despite its small area.
  struct Case {
    int width, height;
    bool loads;
  } cases[] = {
      {1280, 8, true}, {8, 1280, true}, {1281, 8, false}, {8, 1281, false}, {8000, 8000, false}};
  test::TempDir dir;
  copySkin(KIV_SOURCE_DIR "/gfx", dir / "gfx");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    writeClaimingJpeg(dir / "gfx/pbg.png", c.width, c.height);
    Skin skin;
    Display display;
    std::vector<std::string> lines;
    loadSkin(skin, request(dir / "gfx", dir / "cache", 1), display, fonts(),
             [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(skin.folderListBackground.hasPixels(), c.loads);
    std::vector<std::string> expected{"Start loading gfx"};
    // The / binds tighter than the +, so the path is joined before it is appended to the message.
    if (!c.loads) expected.push_back("Skin picture not loaded: " + dir / "gfx/pbg.png");
    EXPECT_EQ(lines, expected);
  }
}

// Each picture may be drawable and the skin still too large as a whole:
// beyond the budget, pictures are refused in loading order.
TEST(SkinLoad, TheWholeSkinKeepsToItsMemoryBudget) {
  constexpr int64_t kBudget = 64ll * 1024 * 1024;
  test::TempDir dir;
  copySkin(KIV_SOURCE_DIR "/gfx", dir / "gfx");
  const std::vector<std::string> large = {"sttopbar.png", "pplay.png",     "ppause.png",
                                          "pforward.png", "pbackward.png", "ppressed.png",
                                          "prepeat.png",  "pshuffle.png"};
  // Eight such pictures need at least 92,160,000 bytes against a budget of 67,108,864, so at most
  // five fit. The request below uses scale 2, whose side limit is 4 * 640 = 2560; at scale 1 all
  // eight would be refused for their own size and the budget would go untested.
  for (const std::string& name : large) writeClaimingJpeg(dir / "gfx" + "/" + name, 2400, 2400);
  Skin skin;
  Display display;
  std::vector<std::string> lines;
  loadSkin(skin, request(dir / "gfx", dir / "cache", 2), display, fonts(),
           [&](const std::string& line) { lines.push_back(line); });
  EXPECT_LE(decodedBytes(skin), kBudget);
  size_t loaded = 0;
  for (auto [name, surface] : pictures(skin)) {
    bool isLarge = std::find(large.begin(), large.end(), name) != large.end();
    if (!isLarge) {
      EXPECT_TRUE(surface->hasPixels()) << name;  // the small ones still fit
    } else if (surface->hasPixels()) {
      // loaded is also the index of the next name expected, so the pictures that fit must form an
      // unbroken run from the start of large.
      EXPECT_EQ(std::string(name), large[loaded]) << "loaded out of order";
      ++loaded;
    }
  }
  EXPECT_GT(loaded, 0u);
  EXPECT_LT(loaded, large.size());
  // One start line plus one per refused picture: with five loaded, 1 + 8 - 5 = 4. This is an
  // ASSERT because lines.back() below needs a line to exist.
  ASSERT_EQ(lines.size(), 1 + large.size() - loaded);
  EXPECT_EQ(lines.back(), "Skin picture not loaded: " + dir / "gfx" + "/" + large.back());
}

TEST(SkinLoad, NoSkinFolderGivesAnEmptySkin) {
  test::TempDir dir;
  Skin skin;
  Display display;
  loadSkin(skin, request("", dir / "cache", 1), display, fonts());
  for (auto [name, surface] : pictures(skin)) {
    EXPECT_FALSE(surface->hasPixels()) << name;
  }
  // Frame widths come from the pictures, so without them they are 0 and not a default of 30.
  EXPECT_EQ(skin.repeatFrameWidth, 0);
  EXPECT_EQ(skin.shuffleFrameWidth, 0);
}

TEST(SkinFolder, ExplicitThenEachPlaceWithTheScaledSkinFirst) {
  test::TempDir a, b;
  fs::create_directories(a / "gfx");
  fs::create_directories(b / "gfx");
  fs::create_directories(b / "gfx-2x");
  fs::create_directories(b / "gfx-4x");
  // An explicit folder is returned as given, without a check that it exists: the test never
  // creates this one.
  EXPECT_EQ(findSkinFolder("/my/skin", 2, {a.path()}), "/my/skin");
  EXPECT_EQ(findSkinFolder("", 4, {b.path()}), b / "gfx-4x");
  EXPECT_EQ(findSkinFolder("", 3, {b.path()}), b / "gfx");  // no gfx-3x there
  EXPECT_EQ(findSkinFolder("", 1, {b.path(), a.path()}), b / "gfx");
  EXPECT_EQ(findSkinFolder("", 2, {b.path(), a.path()}), b / "gfx-2x");
  EXPECT_EQ(findSkinFolder("", 2, {a.path(), b.path()}), a / "gfx");  // the nearer place wins
  EXPECT_EQ(findSkinFolder("", 1, {a / "none"}), "");
  // Run from the build tree, the source tree's skins are found.
  EXPECT_EQ(findSkinFolder("", 1), KIV_SOURCE_DIR "/gfx");
  EXPECT_EQ(findSkinFolder("", 2), KIV_SOURCE_DIR "/gfx-2x");
  EXPECT_EQ(findSkinFolder("", 3), KIV_SOURCE_DIR "/gfx-3x");
  EXPECT_EQ(findSkinFolder("", 4), KIV_SOURCE_DIR "/gfx-4x");
}

TEST(SkinFolder, AnInstalledProgramLooksBesideItselfAndNeverIntoTheSources) {
  // The install folder is fixed when the program is built, so it is read from the end of the list
  // and reused as the expected last entry below.
  const std::string prefix = skinPlacesFor("").back();  // the compiled-in install folder
  EXPECT_EQ(skinPlacesFor("/opt/kiv/bin"),
            (std::vector<std::string>{"/opt/kiv/bin", "/opt/kiv/share/kiv", prefix}));
  // The root has no parent, so no share folder is derived from it.
  EXPECT_EQ(skinPlacesFor("/"), (std::vector<std::string>{"/", prefix}));
  // The source folder is listed only for a program inside the build tree, after the places beside
  // the program and before the install folder.
  EXPECT_EQ(skinPlacesFor(KIV_BINARY_DIR "/tests"),
            (std::vector<std::string>{KIV_BINARY_DIR "/tests", KIV_BINARY_DIR "/share/kiv",
                                      KIV_SOURCE_DIR, prefix}));
}

}  // namespace
}  // namespace kiv
