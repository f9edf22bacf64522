// SPDX-License-Identifier: GPL-3.0-or-later
// The player's one short message for what keeps the music from being heard:
// no sound output, or a song that would not play. Its causes live in
// Playback; these are the only ways they change, and the message goes when
// its cause goes.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kiv {

struct App;
struct Playback;

// The player reported a change of its output: the state line, one log line,
// the message; an output that works again is reopened.
void onAudioOutput(App& app, const AudioOutputEvent& e);
// The loaded song would not play; or, none, a song played.
void songWouldNotPlay(App& app, const std::string& path);
void songPlays(App& app);

// Empty while there is nothing to say.
std::string playerMessage(const Playback& p);
// "ok", "lost", "none", for the state line.
const char* audioOutputName(AudioOutput state);

}  // namespace kiv
