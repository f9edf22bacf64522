// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/play_state_sink.h"

namespace kiv {

void PlayStateSink::playState(int state) {
  post_(CommandEvent{static_cast<Command>(state)});
  if (state == Stopped) {
    post_(CommandEvent{Command::AfterStopped});
  } else if (state == Playing) {
    if (playingCount_ != 0) {
      --playingCount_;
    } else {
      post_(CommandEvent{Command::ApplySeek});
      playingCount_ = 1;
    }
  }
}

}  // namespace kiv
