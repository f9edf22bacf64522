// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/option_values.h"

#include "platform/linux/backlight_switch.h"
#include "platform/linux/gst_player.h"

namespace kiv {

// Checks the values in turn, the paths first, then the backlight and last the audio sink, and
// returns the first problem found; a backlight or sink left empty is skipped.
std::string optionValueProblem(const Options& o) {
  if (std::string why = pathValueProblem(o); !why.empty()) return why;
  if (!o.backlight.empty() && BacklightSwitch(o.backlight).deviceName().empty())
    return "--backlight " + o.backlight + ": no such backlight device";
  if (!o.audioSink.empty())
    if (std::string why = audioSinkProblem(o.audioSink); !why.empty())
      return "--audio-sink '" + o.audioSink + "': " + why;
  return {};
}

}  // namespace kiv
