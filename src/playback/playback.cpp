#include "playback/playback.h"

#include "app/app.h"

namespace kiv {

void onPlayerCommand(App&, Command, intptr_t) {}
void onNextSongStarted(App&, const std::string&) {}

int getVolume(App& app) { return app.playback.volume; }
void setVolume(App& app, int volume) { app.playback.volume = volume; }
void togglePause(App&) {}
void seekTo(App&, int32_t) {}
void showTime(App&, int32_t) {}
int32_t getPosition(App& app) { return app.playback.PositionSeconds; }

}  // namespace kiv
