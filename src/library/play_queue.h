// Which song plays next: the play queue and the album moves. Songs are
// picked here and started by playback.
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
