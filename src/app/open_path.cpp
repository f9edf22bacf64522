// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/open_path.h"

#include <sys/stat.h>

#include "context/app.h"
#include "context/timer_ids.h"
#include "library/folder_browser.h"
#include "base/music_file.h"
#include "library/path.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/song_list.h"

namespace kiv {

bool openPath(App& app, const std::string& given) {
  struct stat info {};
  std::string path = given;
  if (given.empty() || given.front() != '/' || ::stat(given.c_str(), &info) != 0) {
    app.log.line("Cannot open %s", given.c_str());
    return false;
  }
  // Named as the song search names them, so the song is found among them.
  const bool folder = S_ISDIR(info.st_mode);
  const size_t slash = given.rfind('/');
  // A file that is no song leaves the list as it is; a pipe under a song's
  // name is a song that cannot play, passed over like any other.
  if (!folder && !isMusicFile(given.substr(slash + 1))) {
    app.log.line("Not a song: %s", given.c_str());
    return false;
  }
  const std::string root = absoluteFolderPath(folder ? given : given.substr(0, slash + 1), "/");
  if (!folder) path = childPath(root, given.substr(slash + 1));
  if (root.empty()) {
    app.log.line("Cannot open %s", given.c_str());
    return false;
  }
  // What the user asked for wins over the song the start-up would resume.
  app.loop().killTimer(TimerResumeLastSong);
  // The turned flow is left as the user leaves it: the song list below
  // stands upright, its touches where its buttons are drawn.
  if (app.lists.viewMode == ViewMode::AlbumFlowView) leaveAlbumFlow(app);
  Library& lib = app.library;
  std::string parent = folderOfPath(root);
  lib.SavedBrowseFolder = parent.empty() ? root : parent;
  lib.BrowseFolder = root;
  loadFolderList(lib);
  chooseRoot(lib);
  app.lists.viewMode = ViewMode::SongListView;
  songListRebuilt(app);
  app.repaintNeeded = true;
  int32_t row = folder ? 0 : findSongIgnoringCase(lib.RootSongList, path);
  if (lib.RootSongCount == 0 || row < 0) {
    app.log.line("No song to play in %s", given.c_str());
    return false;
  }
  playFromSongList(app, row);
  app.platform.window().bringToForeground();
  return true;
}

}  // namespace kiv
