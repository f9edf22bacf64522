// The moves through the play queue that start a song: next, previous,
// shuffle, the album moves and the resume of the last song.
#pragma once

#include <string>

namespace kiv {

struct App;

void resumeLastSong(App& app);
void previousSong(App& app);
void nextSong(App& app);
void shuffleSong(App& app);
void previousAlbum(App& app);
void nextAlbum(App& app);
// The path of the queue's current song; empty when there is none.
std::string currentSongPath(const App& app);

}  // namespace kiv
