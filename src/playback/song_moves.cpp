#include "playback/song_moves.h"

#include "app/app.h"

namespace kiv {

// The queue is empty until songs can be picked; every move finds nothing.
void resumeLastSong(App&) {}
void previousSong(App&) {}
void nextSong(App&) {}
void shuffleSong(App&) {}
void previousAlbum(App&) {}
void nextAlbum(App&) {}
std::string currentSongPath(const App&) { return {}; }

}  // namespace kiv
