// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/album_flow.h"

#include <algorithm>

#include "context/app.h"
#include "context/timer_ids.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "library/play_queue.h"
#include "media/folder_picture.h"
#include "screens/album_flow_parts.h"
#include "screens/album_info_panel.h"
#include "screens/chrome.h"
#include "screens/layout.h"
#include "screens/screen_pen.h"
#include "screens/scroll_list.h"
#include "screens/window_actions.h"

namespace kiv {

namespace {

constexpr uint32_t WarmUpPeriodMs = 51;
constexpr uint32_t FramePacingMs = 25;
constexpr uint32_t TurnFrameMs = 10;
constexpr int NameTextHeight = 13, NameTextWeight = 400;
constexpr int NameButtonMargin = 8;  // the buttons' 6 from the edge and a gap
constexpr uint32_t NameColour = 0xFFFFFF;
constexpr int MinimumBarHeight = 43;
constexpr int TopBarBand = 16;  // the status bar the covers stay below
constexpr uint32_t SideFill = 0x10101010;
// The decoded covers' bytes at 640 x 480, scaled with the screen's area.
constexpr size_t CoverBudgetAt640x480 = 16u << 20;

AlbumFlowScreen& screenOf(App& app) { return app.flowScreen; }

AlbumLoadOptions foregroundOptions(App& app, int index) {
  AlbumFlowScreen& f = screenOf(app);
  AlbumLoadOptions o;
  o.reader = app.sharedReader.get();
  o.FastAlbumPic = app.settings.FastAlbumPic != 0;
  o.extractionFile = app.skin.flowPicturePath;
  o.coverSide = f.sizes.coverSide;
  o.placeholderCover = &f.shelf->entry(0).cover;
  // Looked up now and captured by value, so the callback returns this album's first song whatever
  // folder it is asked about.
  std::string song = f.shelf->firstSong(index);
  o.firstSong = [song](const std::string&) { return song; };
  if (app.settings.DebugOn) o.log = [&app](const std::string& line) { app.debug("%s", line.c_str()); };
  return o;
}

// Loads the entry on the main thread unless it is loaded already; waits
// for the worker when it holds the entry.
void loadForeground(App& app, int index) {
  AlbumShelf& shelf = *screenOf(app).shelf;
  // A refused claim means there is nothing to do here. A granted one must be paired with the
  // release below, which has to come after the load has filled the entry.
  if (!shelf.claimForMain(index)) return;
  loadAlbumEntry(shelf.entry(index), AlbumLoad::Foreground, foregroundOptions(app, index));
  shelf.release(index);
}

bool loaded(App& app, int index) { return screenOf(app).shelf->loadState(index) != 0; }

void warpFaceOn(AlbumEntry& e) {
  const int w = e.cover.width, h = e.cover.height;
  // Zero steps marks the picture as unskewed, which composeAlbumFlow then draws as a plain copy
  // instead of keyed. The corners below go top left, top right, bottom left, bottom right, at the
  // cover's own size.
  e.warpSteps = 0;
  warpSurface(e.display, e.cover, 0, 0, w, 0, 0, h, w, h, 0, true, false);
}

void loadNeighbour(App& app, int offset) {
  int index = flow::neighbour(app, offset);
  // Index 0 means there is no album at this offset; entry 0 of the shelf holds the placeholder
  // cover, not an album.
  if (index == 0) return;
  if (!loaded(app, index)) {
    const char* name = offset == -1   ? "LoadPrevAF %s"
                       : offset == 1  ? "LoadNextAF %s"
                       : offset == -2 ? "LoadPPAF %s"
                                      : "LoadNNAF %s";
    app.debug(name, flow::entry(app, index).folder.c_str());
    loadForeground(app, index);
  }
  flow::buildDisplaySurface(app, index, 4, offset < 0 ? FlowSide::Left : FlowSide::Right);
  // The outermost covers sit half a side width further out: with sideWidth 200, offset -2 moves
  // 100 to the left and offset 2 moves 100 to the right. This must follow buildDisplaySurface,
  // which sets x afresh, so repeated loads do not add up the shift.
  int half = screenOf(app).sizes.sideWidth / 2;
  if (offset == -2) flow::entry(app, index).x -= half;
  if (offset == 2) flow::entry(app, index).x += half;
}

// The flow index of the playing song's album; unchanged when its folder
// is not among the albums.
void findPlayingAlbum(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  if (!f.shelf) return;
  std::string folder = songFolder(cursorSong(app.queue));
  for (int i = 1; i <= f.albumCount; ++i)
    if (samePathIgnoringCase(f.shelf->entry(i).folder, folder)) {
      // Shelf entries count from 1 and flowIndex from 0, so entry 3 gives flowIndex 2.
      f.flowIndex = i - 1;
      return;
    }
}

void setDrawRotation(App& app, Rotation rotation) {
  // The steps depend on each other: the geometry is rearranged for the new rotation before the
  // layout is computed from it.
  app.geometry.drawRotation = rotation;
  setRotation(app.display, rotation);
  arrangeForRotation(app.geometry);
  computeLayout(app);
}

// The picture turned step by step towards the new drawing direction.
void turnTransition(App& app, const Surface& picture, bool clockwise) {
  AlbumFlowScreen& f = screenOf(app);
  for (int k = 1; k <= 6; ++k) {
    // Six steps of 15 degrees: clockwise runs 15, 30 up to 90, the other way 345, 330 down to 270.
    int degrees = clockwise ? 15 * k : 360 - 15 * k;
    // A failed rotation or draw drops the rest of the animation; the callers go on and set the
    // final rotation regardless.
    if (!rotateSurface(f.rotated, picture, degrees, 0) || !beginDraw(app.display)) return;
    clearBackBuffer(app.display, 0);
    blit(f.rotated, app.display, (flow::viewWidth(app) - f.rotated.width) / 2,
         (app.geometry.uiScale * f.touchHeightAtStart - f.rotated.height) / 2, 0, 0, 0, 0, BlitCopy, 32);
    paintTopBar(app, 0);
    endDraw(app.display);
    app.platform.clock().sleep(TurnFrameMs);
  }
}

// The folders of the queue in its order, each with its first song.
void queueAlbums(const PathList& songs, std::vector<std::string>& folders,
                 std::vector<std::string>& firstSongs) {
  for (std::string_view path : songs) {
    std::string song(path);
    std::string folder = songFolder(song);
    // Only neighbouring songs of one folder are merged. A queue with folders A, A, B, A gives
    // three albums: A, B and A again.
    if (!folders.empty() && folders.back() == folder) continue;
    folders.push_back(folder);
    firstSongs.push_back(song);
  }
}

}  // namespace

namespace flow {

int viewWidth(const App& app) { return app.geometry.screenWidth; }
int viewHeight(const App& app) { return app.geometry.screenHeight; }

// Grows with the playing song's three text lines but keeps a scaled minimum. At uiScale 2 the
// minimum is 86, so lines of 40, 30 and 30 give 100, while three lines of 20 still give 86.
int barHeight(const App& app) {
  const NowPlayingTexts& t = app.playback.texts;
  return std::max(MinimumBarHeight * app.geometry.uiScale,
                  t.title.height + t.album.height + t.artist.height);
}

AlbumEntry& entry(App& app, int index) { return screenOf(app).shelf->entry(index); }

int neighbour(const App& app, int offset) {
  return app.flowScreen.neighbours[static_cast<size_t>(neighbourSlot(offset))];
}

// Makes album the centre and refreshes its neighbours, then lets the shelf evict covers far from
// it. The centre chosen by centreFor need not be the album asked for, so callers that set
// flowIndex take it from centreAlbum afterwards.
void setCurrentAlbum(App& app, int album) {
  AlbumFlowScreen& f = screenOf(app);
  f.centreAlbum = centreFor(album, f.albumCount, f.neighbours);
  if (!f.shelf) return;
  f.shelf->centreAlbum = f.centreAlbum;
  for (int index : f.shelf->evictFarCovers(f.centreAlbum)) app.debug("AF evict %d", index);
}

void buildDisplaySurface(App& app, int index, int n, FlowSide side) {
  AlbumFlowScreen& f = screenOf(app);
  AlbumEntry& e = entry(app, index);
  // An album that is not loaded yet is shown with the placeholder cover and is built again once
  // its own cover is there.
  const Surface& source = loaded(app, index) ? e.cover : f.shelf->entry(0).cover;
  Quad q = skewQuad(source.width, source.height, n, side);
  e.warpSteps = static_cast<uint8_t>(n);
  warpSurface(e.display, source, q.x0, q.y0, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3,
              static_cast<int>(SideFill), true, false);
  const int W = viewWidth(app), fsw = f.sizes.sideWidth;
  // Side covers are centred in a strip of sideWidth at the left or right edge, an unskewed one in
  // the whole view. With a view 640 wide, sideWidth 200 and a picture 160 wide, x is 20 on the
  // left, 460 on the right and 240 in the middle.
  e.y = (f.sizes.flowHeight - source.height) / 2;
  if (n >= 1)
    e.x = (fsw - e.display.width) / 2 + (side == FlowSide::Right ? W - fsw : 0);
  else
    e.x = (W - e.display.width) / 2;
  // Keeps the cover from rising above the limit enterAlbumFlow took from the centre cover.
  e.y = std::max(e.y, f.coverTopLimit);
}

void makeFaceOn(App& app, int index) {
  AlbumFlowScreen& f = screenOf(app);
  if (index == 0) return;
  if (!loaded(app, index)) {
    loadForeground(app, index);
    // Until the load, the name line shows the folder path, so the texts are rendered again now
    // that the album's own names are known.
    renderAlbumNames(app);
  }
  AlbumEntry& e = entry(app, index);
  warpFaceOn(e);
  e.x = (viewWidth(app) - e.display.width) / 2;
  // The cover stands on the info bar unless that would lift it over the limit: height 480, bar 86
  // and cover 300 give y 94.
  e.y = std::max(viewHeight(app) - barHeight(app) - e.display.height, f.coverTopLimit);
}

// Gives covers the worker has loaded their skewed picture and place, as loadNeighbour does for its
// own loads. It runs from drawNeighbours, so the warping happens on the drawing side and just
// before the cover is needed.
void finishWorkerLoads(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  for (int offset : {1, -1, -2, 2}) {
    int index = neighbour(app, offset);
    if (index == 0 || !f.shelf->takeWorkerLoad(index)) continue;
    buildDisplaySurface(app, index, 4, offset < 0 ? FlowSide::Left : FlowSide::Right);
    // The same outward shift as in loadNeighbour, again after the build has reset x.
    if (offset == -2) entry(app, index).x -= f.sizes.sideWidth / 2;
    if (offset == 2) entry(app, index).x += f.sizes.sideWidth / 2;
  }
}

void renderAlbumNames(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  if (!f.shelf || f.albumCount == 0) return;
  const int u = app.geometry.uiScale, W = viewWidth(app);
  AlbumEntry& e = entry(app, f.centreAlbum);
  // The lines sit between the play and info buttons, centred.
  const Skin& skin = app.skin;
  // Room for the wider button is kept on both sides so the text stays centred. With uiScale 1, a
  // view of 320 and a widest button of 40, each side takes 48 and the text gets 224.
  const int buttons = NameButtonMargin * u + std::max(skin.flowPlay.width, skin.flowInfo.width);
  const int width = std::max(W - 2 * buttons, NameTextHeight * u);
  // Empty text or a failed render clears the line, so the previous album's text does not stay on
  // screen.
  auto render = [&](Surface& line, const std::string& text) {
    if (text.empty() ||
        !renderText(line, app.fonts, NameTextHeight * u, NameTextWeight, NameColour, text,
                    TextSingleLine | TextCentre | TextEndEllipsis, width, NameTextHeight * u, 0, 0))
      resetSurface(line, false);
  };
  if (loaded(app, f.centreAlbum)) {
    render(f.albumName, e.albumName);
    render(f.artist, e.artist);
  } else {
    // Before the album is loaded its names are unknown; the folder path stands in and the artist
    // line stays blank.
    render(f.albumName, e.folder);
    resetSurface(f.artist, false);
  }
  f.albumNameX = (W - f.albumName.width) / 2;
  f.artistX = (W - f.artist.width) / 2;
}

void drawAlbumNames(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  const int barH = barHeight(app);
  int y = viewHeight(app) + 2 * app.geometry.uiScale - barH;
  const Surface& title = app.playback.texts.title;
  bool playing = f.playingAlbum == f.flowIndex;
  // Space left over in the bar is split evenly above and below the lines: a bar of 86 with 46 of
  // text moves them down by 20. When the lines are taller than the bar, y stays at the bar's top.
  int free = barH - (f.albumName.height + f.artist.height + (playing ? title.height : 0));
  if (free > 0) y += free / 2;
  // A line moves y on by its height even when it has no pixels to draw, in step with the sum
  // above.
  auto line = [&](const Surface& s, int x) {
    if (s.hasPixels()) blit(s, app.display, x, y, 0, 0, 0, 0, BlitKeyed, 32);
    y += s.height;
  };
  line(f.artist, f.artistX);
  if (playing) line(title, (viewWidth(app) - title.width) / 2);
  line(f.albumName, f.albumNameX);
}

void drawNeighbours(App& app) {
  finishWorkerLoads(app);
  // The outer pair is drawn first so that the inner covers lie over it.
  for (int offset : {-2, 2, -1, 1}) {
    int index = neighbour(app, offset);
    if (index == 0) continue;
    const AlbumEntry& e = entry(app, index);
    if (e.display.hasPixels()) blit(e.display, app.display, e.x, e.y, 0, 0, 0, 0, BlitKeyed, 32);
  }
}

void drawOverlays(App& app) {
  paintTopBar(app, 0);
  const Skin& skin = app.skin;
  const AlbumFlowScreen& f = app.flowScreen;
  const int s = app.geometry.uiScale, wt = app.geometry.touchWidth, ht = app.geometry.touchHeight;
  const int alpha = app.lists.topBarAlpha;
  // The button shows what a press would do: the play picture while paused, the pause picture while
  // playing.
  const Surface& play = app.playback.Paused ? skin.flowPlay : skin.flowPause;
  // Touch units are scaled to pixels: with scale 2, touchHeight 240 and a picture 60 high, the top
  // edge is 2 * 234 - 60 = 408. Both buttons share this line.
  const int buttonY = s * (ht - 6) - play.height;
  const int playX = 6 * s, infoX = s * (wt - 6) - skin.flowInfo.width;
  auto button = [&](const Surface& picture, int x, bool pressed) {
    if (!picture.hasPixels()) return;
    blit(picture, app.display, x, buttonY, 0, 0, 0, 0, BlitCopy, alpha);
    if (pressed && skin.flowPressed.hasPixels())
      blit(skin.flowPressed, app.display, x, buttonY, 0, 0, 0, 0, BlitKeyed, alpha);
  };
  button(play, playX, f.playPressed);
  button(skin.flowInfo, infoX, f.infoPressed);
}

void presentPaced(App& app) {
  Clock& clock = app.platform.clock();
  // Unsigned arithmetic tells early from late. Last frame at 1000 and now 1010 gives 15, so it
  // sleeps 15 ms; now 1040 wraps to a huge number, fails the test below and presents at once. The
  // tick counter's own wrap is handled the same way.
  uint32_t d = app.flowScreen.lastPresentTick + FramePacingMs - clock.tickCount();
  if (d < FramePacingMs) clock.sleep(d);
  endDraw(app.display);
  app.flowScreen.lastPresentTick = clock.tickCount();
}

void restartFlowTimer(App& app) { app.loop().setTimer(TimerFrame, FramePeriodMs); }

}  // namespace flow

// Must run before buildAlbumFlowList, which crops the placeholder to coverSide. The touch height
// is kept because turnTransition centres on it after the geometry has been rotated.
void setupAlbumFlow(App& app) {
  const Geometry& g = app.geometry;
  AlbumFlowScreen& f = screenOf(app);
  f.sizes = flowSizes(app.pictureSizes.albumPictureSide, g.uiScale, g.screenWidth == g.screenHeight);
  f.touchHeightAtStart = g.touchHeight;
}

void buildAlbumFlowList(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  std::vector<std::string> folders, firstSongs;
  queueAlbums(app.queue.PlayQueue, folders, firstSongs);
  auto shelf = std::make_shared<AlbumShelf>(folders, std::move(firstSongs));
  const Surface& picture = app.skin.defaultAlbumPicture;
  const int side = f.sizes.coverSide;
  // The placeholder is the middle of the default picture: a picture 300 wide and a side of 200
  // start the crop at 50.
  if (side > 0 && picture.hasPixels())
    copySurface(shelf->entry(0).cover, picture, side, side, (picture.width - side) / 2,
                (picture.height - side) / 2, 0);
  const Geometry& g = app.geometry;
  // The cover budget follows the pixel count: 1280 x 960 is four times 640 x 480 and allows 64
  // MiB.
  const double screens = static_cast<double>(g.screenWidth) * g.screenHeight / (640.0 * 480.0);
  shelf->setCoverLimit(coversInBudget(static_cast<size_t>(CoverBudgetAt640x480 * screens), side));
  f.shelf = std::move(shelf);
  f.albumCount = f.shelf->albumCount();
  f.infoPanelAlbum = -1;
  // The old position is kept where the new queue is long enough: flowIndex 9 with 4 albums becomes
  // album 4. An empty queue asks for album 1.
  flow::setCurrentAlbum(app, std::min(f.flowIndex + 1, std::max(1, f.albumCount)));
  f.flowIndex = f.centreAlbum - 1;
  // Handed over last, when the placeholder, the cover limit and the centre are in place, since the
  // worker shares this shelf from here on.
  app.worker.setShelf(f.shelf);
}

void enterAlbumFlow(App& app, Rotation rotation) {
  AlbumFlowScreen& f = screenOf(app);
  if (!f.shelf || f.albumCount == 0) return;  // nothing plays yet: no albums to show
  MessageLoop& loop = app.loop();
  // No frame ticks while the album loads and the screen turns; the timer is set again once the
  // centre cover has its place.
  loop.killTimer(TimerFrame);
  app.pointer.pressed = 0;
  f.infoPanelOpen = false;
  findPlayingAlbum(app);
  flow::setCurrentAlbum(app, f.flowIndex + 1);
  f.flowIndex = f.centreAlbum - 1;
  // Loaded at once, unlike the neighbours, because the turn animation below shows this cover.
  loadForeground(app, f.centreAlbum);
  f.playingAlbum = f.flowIndex;
  f.infoPanelAlbum = -1;
  AlbumEntry& centre = flow::entry(app, f.centreAlbum);
  warpFaceOn(centre);
  if (rotation != Rotation::Upright) {
    const Surface& picture = app.skin.defaultAlbumPicture;
    turnTransition(app, centre.cover.hasPixels() ? centre.cover : picture, rotation == Rotation::Right);
  }
  setDrawRotation(app, rotation);
  const int u = app.geometry.uiScale;
  // Placed only after setDrawRotation, which changes the view's width and height.
  centre.x = (flow::viewWidth(app) - centre.cover.width) / 2;
  centre.y =
      std::max(flow::viewHeight(app) - flow::barHeight(app) - centre.cover.height, TopBarBand * u);
  f.coverTopLimit = centre.y;
  loop.setTimer(TimerFrame, FramePeriodMs);
  // The neighbours come in later ticks, so the view opens with the centre cover alone instead of
  // waiting for four more loads.
  loop.setTimer(TimerFlowWarmUp, WarmUpPeriodMs);
  f.warmUpCount = 0;
  app.lists.viewMode = ViewMode::AlbumFlowView;
  flow::renderAlbumNames(app);
  stopGlide(app.pointer);
  f.flowMotion = f.dragStep = 0;
  app.repaintNeeded = true;
}

// Only two cases act: the player view turned to landscape opens the flow, and the flow turned to
// portrait closes it. Other views ignore the turn.
void followTurn(App& app, const SettledTurn& turn) {
  ViewMode view = app.lists.viewMode;
  if (view == ViewMode::PlayerView && turn.toLandscape)
    enterAlbumFlow(app, turn.now == 0 ? Rotation::Left : Rotation::Right);
  else if (view == ViewMode::AlbumFlowView && turn.toPortrait)
    leaveAlbumFlow(app);
}

void leaveAlbumFlow(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  app.loop().killTimer(TimerFrame);
  app.loop().killTimer(TimerFlowWarmUp);
  const Rotation rotation = app.geometry.drawRotation;
  // Turns the opposite way from entering: a view entered with Right turned clockwise and now turns
  // back counterclockwise.
  if (rotation != Rotation::Upright)
    turnTransition(app, flow::entry(app, f.centreAlbum).cover, rotation == Rotation::Left);
  setDrawRotation(app, Rotation::Upright);
  app.lists.viewMode = ViewMode::PlayerView;
  stopGlide(app.pointer);
  app.pointer.pressed = 0;
  f.flowMotion = f.dragStep = 0;
  f.infoPanelOpen = false;
  // The fade is left out when the centred album is the one playing.
  if (f.playingAlbum != f.flowIndex) fadeOutDisplay(app, app.geometry.halfResolutionSystem ? 3 : 1);
  app.worker.abortPass();
  flow::restartFlowTimer(app);
  app.repaintNeeded = true;
}

void flowWarmUpTick(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  // A tick can still arrive after the view has changed; it stops the timer and loads nothing.
  if (app.lists.viewMode != ViewMode::AlbumFlowView) {
    app.loop().killTimer(TimerFlowWarmUp);
    return;
  }
  // The nearest neighbours load on the first tick and the outer ones on the second, with a repaint
  // after each. The worker's pass is requested only then, so it starts after the main thread has
  // finished these loads.
  if (f.warmUpCount == 0) {
    loadNeighbour(app, -1);
    loadNeighbour(app, 1);
    f.warmUpCount = 1;
  } else {
    app.loop().killTimer(TimerFlowWarmUp);
    loadNeighbour(app, -2);
    loadNeighbour(app, 2);
    f.warmUpCount = 2;
    app.worker.requestPass();
  }
  app.repaintNeeded = true;
}

void followPlayingAlbum(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  if (app.lists.viewMode != ViewMode::AlbumFlowView) {
    // Off screen there is nothing to animate, so the index is simply set.
    findPlayingAlbum(app);  // the next visit opens on it
    f.playingAlbum = f.flowIndex;
    return;
  }
  int old = f.flowIndex;
  findPlayingAlbum(app);
  int now = f.flowIndex;
  // findPlayingAlbum has put the target in flowIndex. It goes back to the album on screen so that
  // the moves below step from there: old 2 and now 5 make three moves to the next album.
  f.flowIndex = old;
  if (now > old) {
    f.flowMotion = 2;
    for (int k = 0; k < now - old; ++k) moveToNextAlbum(app, true);
    settleFlow(app);
  } else if (now < old) {
    f.flowMotion = 1;
    for (int k = 0; k < old - now; ++k) moveToPreviousAlbum(app, true);
    settleFlow(app);
  } else {
    f.flowMotion = 0;
  }
  f.playingAlbum = f.flowIndex;
}

// Only asks for a repaint; the finished cover is picked up by finishWorkerLoads during that
// drawing.
void onAlbumReady(App& app, int) {
  if (app.lists.viewMode == ViewMode::AlbumFlowView) app.repaintNeeded = true;
}

void composeAlbumFlow(App& app) {
  AlbumFlowScreen& f = screenOf(app);
  clearBackBuffer(app.display, 0);
  if (f.shelf && f.albumCount > 0) {
    // Neighbours go first so that the centre cover, or the info panel in its place, lies over
    // them.
    flow::drawNeighbours(app);
    if (f.infoPanelOpen) {
      paintAlbumInfoPanel(app);
    } else {
      const AlbumEntry& e = flow::entry(app, f.centreAlbum);
      if (e.display.hasPixels())
        blit(e.display, app.display, e.x, e.y, 0, 0, 0, 0, e.warpSteps ? BlitKeyed : BlitCopy, 32);
      flow::drawAlbumNames(app);
    }
  }
  // Drawn last and even without albums, so the top bar and buttons stay on top.
  flow::drawOverlays(app);
}

}  // namespace kiv
