// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/state_report.h"

#include <algorithm>
#include <cstdio>

#include "context/app.h"
#include "app/json_line.h"
#include "app/timers.h"
#include "device/phone_status.h"
#include "device/power.h"
#include "library/play_queue.h"
#include "playback/player_message.h"

namespace kiv {

namespace {

// Gathers the program's state from App into one JSON object. Small helpers turn lists, calls,
// icons and row marks into reportable values, and stateFields puts them together. The two entry
// points differ only in the frame gap: stateReport writes it into the line, while publishedState
// hands it over beside the line. Both fetch it through longestFrameGapSinceRead, which keeps a
// running maximum in app.longestFrameGapMs, so building a report changes state as well as reading
// it.
std::string listJson(const ScrollList& list) {
  JsonLine o;
  // The offset counts downwards from 0: refitLists, for one, clamps it between lowest and 0.
  o.field("offset", list.offset)
      .field("lowest", list.lowest)
      .field("minOffset", list.minOffset)
      .field("maxOffset", list.maxOffset)
      .field("overscrolled", list.overscrolled);
  return o.str();
}

// The picture path other programs are shown, as last written.
std::string publishedAlbum(App& app) {
  StoredValue v;
  // A setting that cannot be read gives an empty string, so the line does not tell "never written"
  // from "written empty".
  return app.platform.settings().read(SettingsKey, "CurrentAlbum", v) ? v.text : std::string();
}

const char* callState(const Calls& c) {
  // The order decides when several flags are set: a call ringing while inCall holds is reported as
  // "ringing", not "connected".
  if (c.ringing) return "ringing";
  if (c.dialing) return "dialing";
  return c.inCall ? "connected" : "idle";
}

// The ringer icon's profile name; empty while no ringer is known.
const char* ringerProfile(int icon) {
  switch (icon) {
    case 1: return "silent";
    case 2: return "full";
    case 3: return "quiet";
    default: return "";
  }
}

// The marked row, or -1.
long long markedRow(const RowMark& mark) { return mark.active ? mark.row : -1; }

// Starts anew only once the line that held the value was read, so a
// reader that keeps the largest value it read misses no gap.
uint64_t longestFrameGapSinceRead(App& app) {
  // The reset comes before the new gap is added, so a gap fetched by this very call is kept. With
  // 40 stored and 25 fetched the result is 40 while the line is unread, and 25 once it was read.
  if (app.platform.instance().publishedStateRead()) app.longestFrameGapMs = 0;
  // Each fetched gap goes into the stored maximum at once, so one that a stateReport fetched still
  // reaches the next published state.
  app.longestFrameGapMs = std::max(app.longestFrameGapMs, app.loop().takeLongestTickGap(TimerFrame));
  return app.longestFrameGapMs;
}

// Every field of the state line; the frame gap only withFrameGap, for a
// reader that adds it itself.
std::string stateFields(App& app, bool withFrameGap) {
  // The opening bracket is one character, so a longer string means an id is already there and
  // needs a comma: ids 1 and 3 give [1,3], and no running timer gives [].
  std::string timers = "[";
  for (uint32_t id : app.loop().runningTimers()) {
    if (timers.size() > 1) timers += ',';
    timers += std::to_string(id);
  }
  timers += ']';
  JsonLine o;
  o.field("viewMode", static_cast<int>(app.lists.viewMode)).raw("timers", timers);
  o.field("layout", app.lists.pos.landscape ? "landscape" : "portrait");
  // Left out for publishedState, which asks for the gap itself once this line is built.
  if (withFrameGap) o.field("longestFrameGapMs", static_cast<long long>(longestFrameGapSinceRead(app)));
  o.field("Paused", app.playback.Paused)
      .field("MusicVolume", app.settings.MusicVolume)
      .field("RepeatAlbum", app.settings.RepeatAlbum)
      .field("PlayShuffle", app.settings.PlayShuffle)
      .field("keyGuard", app.keys.keyGuard)
      .field("seeking", app.keys.seeking)
      .field("SeekTarget", app.playback.SeekTarget)
      .field("firstShowPending", app.lifecycle.firstShowPending)
      .field("BrowseFolder", app.library.BrowseFolder)
      .field("RootFolder", app.library.RootFolder)
      .field("SavedBrowseFolder", app.library.SavedBrowseFolder)
      .field("FolderListRows", app.library.FolderListRows)
      .field("RootSongCount", app.library.RootSongCount)
      .field("MusicFolderCount", app.library.MusicFolderCount)
      .field("heading", app.library.songListTitle)
      .raw("folderList", listJson(app.pointer.folderList))
      .raw("songList", listJson(app.pointer.songList))
      .field("pressed", app.pointer.pressed)
      .raw("dragY", std::to_string(app.pointer.dragY))
      .field("dragTimeY", app.pointer.dragTimeY)
      .field("confirmMode", static_cast<int>(app.lists.confirmMode))
      .field("folderMark", markedRow(app.lists.folderMark))
      .field("songMark", markedRow(app.lists.songMark))
      .field("topBarAlpha", app.lists.topBarAlpha)
      .field("bottomBarAlpha", app.lists.bottomBarAlpha)
      .field("scrollIndicatorAlpha", app.lists.scrollIndicatorAlpha)
      .raw("creditOffset", std::to_string(app.lists.creditOffset))
      .field("QueueIndex", app.queue.QueueIndex)
      .field("QueueLength", app.queue.QueueLength)
      .field("AlbumIndex", app.queue.AlbumIndex)
      .field("AlbumLength", app.queue.AlbumLength)
      .field("QueueRoot", app.queue.QueueRoot)
      .field("SongLoaded", app.playback.SongLoaded)
      .field("PositionSeconds", app.playback.PositionSeconds)
      .field("DurationSeconds", app.playback.DurationSeconds)
      .field("SeekPending", app.playback.SeekPending)
      .field("current", cursorSong(app.queue))
      .field("Status", app.playback.publishedStatus)
      .field("middleButtonShown", app.lists.middleButtonShown)
      .field("ringFirstRow", app.lists.ring.firstRow)
      .flag("infoVisible", app.nowPlaying.infoVisible)
      .flag("trackListShown", app.nowPlaying.trackListShown)
      .flag("panelVisible", app.nowPlaying.panelVisible)
      .flag("hasAlbumPicture", app.nowPlaying.art.hasAlbumPicture)
      .field("albumPictureX", app.nowPlaying.art.albumPictureX)
      .field("albumPictureY", app.nowPlaying.art.albumPictureY)
      .field("volumeDragging", app.pointer.volumeDragging)
      .raw("trackList", listJson(app.pointer.trackList))
      .field("CurrentAlbum", publishedAlbum(app))
      .field("lastSongListPos", app.lists.lastSongListPos);
  // Battery, signal and radio fields come from the status bar's own values, so the line tells what
  // the bar holds and does not ask the device again. An acStatus of 1 or 2 counts as mains, and
  // any icon number but 0 as on.
  const StatusBarState& st = app.lists.status;
  o.field("callState", callState(app.calls))
      .field("callSlot1", app.calls.callSlot1)
      .field("callSlot2", app.calls.callSlot2)
      .field("pausedByCall", app.calls.pausedByCall)
      .field("batteryPercent", st.batteryPercent)
      .field("onMains", st.acStatus == 1 || st.acStatus == 2)
      .field("sleepInhibited", app.power.sleepInhibited)
      .field("backlightOn", backlightIsOn(app))
      .field("operatorText", app.phone.operatorText)
      .field("signalBars", st.signalBars)
      .field("wifiOn", st.icons[SlotWifi] != 0)
      .field("bluetoothOn", st.icons[SlotBluetooth] != 0)
      .field("bluetoothAudio", st.icons[SlotBluetoothProfile] != 0)
      .field("dataOn", st.icons[SlotData] != 0)
      .field("ringerProfile", ringerProfile(st.icons[SlotRinger]))
      .field("clockText", app.phone.clockText)
      .field("audioOutput", audioOutputName(app.playback.audioOutput));
  const Geometry& g = app.geometry;
  // A scale of 0 would divide by zero, so at least 1 is used here, while the uiScale field gives
  // the value as it stands. The divisions drop the remainder: 485 by 800 pixels at scale 2 give
  // 242x400.
  const int s = std::max(g.uiScale, 1);
  o.field("uiScale", g.uiScale)
      .field("units", std::to_string(g.screenWidth / s) + "x" + std::to_string(g.screenHeight / s));
  // The song list's text search: the matches shown while its field is open.
  o.flag("searchOpen", app.find.open)
      .field("searchText", app.find.text)
      .field("searchResults", app.find.open ? static_cast<int>(app.library.SongListItems.size()) : 0);
  // The shelf may be null or hold no albums, so an entry is looked up only when both tests pass.
  // Otherwise flowOffset is 0, which is also what a centre album at x 0 gives, so read it together
  // with albumCount.
  const AlbumFlowScreen& f = app.flowScreen;
  o.field("centreAlbum", f.centreAlbum)
      .field("albumCount", f.albumCount)
      .field("flowOffset", f.shelf && f.albumCount > 0 ? f.shelf->entry(f.centreAlbum).x : 0)
      .field("infoPanelOpen", f.infoPanelOpen)
      .field("drawRotation", rotationCode(app.geometry.drawRotation))
      .field("lastOrientation", app.orientation.lastOrientation)
      .field("gsensorPresent", app.lifecycle.gsensorPresent)
      .field("workerBusy", !app.worker.idle())
      .field("albumsLoaded", f.shelf ? f.shelf->loadedCount() : 0);
  return o.str();
}

}  // namespace

std::string stateReport(App& app) { return stateFields(app, true); }

PublishedState publishedState(App& app) {
  // The line is built before either gap is asked for. A braced list is evaluated from left to
  // right, so the longest finished gap is taken first and the one still open is measured last.
  std::string json = stateFields(app, false);
  return {std::move(json), longestFrameGapSinceRead(app), app.loop().openTickGap(TimerFrame)};
}

}  // namespace kiv
