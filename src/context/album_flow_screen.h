// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's state: the shared entries, which album is in the centre
// and beside it, the motion under way, and the pictures of its bottom strip
// and info panel. Main thread only, but for the entries' claims.
#pragma once

#include <cstdint>
#include <memory>

#include "context/list_screens.h"
#include "context/screen_records.h"
#include "graphics/surface.h"
#include "library/library.h"
#include "media/album_shelf.h"
#include "media/track_list.h"

namespace kiv {

struct AlbumFlowScreen {
  std::shared_ptr<AlbumShelf> shelf;  // rebuilt with each new queue root; null before
  FlowSizes sizes;
  // Invariant: 1 <= centreAlbum <= max(1, albumCount) and flowIndex ==
  // centreAlbum - 1 outside a move.
  int albumCount = 0;
  int centreAlbum = 1;
  int flowIndex = 0;
  FlowNeighbours neighbours{};
  int playingAlbum = 0;     // flow index of the playing song's album
  uint8_t warmUpCount = 0;  // neighbour warm-up ticks since entering: 0..2
  uint8_t flowMotion = 0;   // fling: 0 none, 1 backward, 2 forward
  uint8_t dragStep = 0;     // last drag step: 0, 1 backward, 2 forward
  bool infoPanelOpen = false;
  int coverTopLimit = 0;
  uint32_t lastPresentTick = 0;
  bool playPressed = false, infoPressed = false;
  TapMemory taps;

  Surface albumName, artist;  // the bottom strip's lines
  int albumNameX = 0, artistX = 0;
  // The centre album's track list as shown in place of its cover: a track
  // sheet of infoPanelWidth x infoPanelHeight (0 x 0 when there is none)
  // drawn through infoRing, its top rows the album's names and small cover
  // in infoHead. Its scroll position is the pointer's infoPanelList.
  int infoPanelWidth = 0, infoPanelHeight = 0;
  Surface infoHead;
  StoredTrackList infoRows;
  SongRing infoRing;
  int infoPanelAlbum = -1;  // the album it was built for; -1 on entering
  PathList FolderSongList;  // that album's songs, the panel's rows
  RowMark infoMark;         // the pressed row
  Surface rotated;          // scratch for the turn on entering and leaving
  int touchHeightAtStart = 0;
};

}  // namespace kiv
