// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/option_values.h"

#include "platform/files.h"
#include "platform/linux/backlight_switch.h"
#include "platform/linux/gst_player.h"

namespace kiv {

std::string optionValueProblem(const Options& o) {
  struct Given {
    const char* option;
    const std::string& value;
  };
  for (const Given& g : {Given{"--root", o.root}, Given{"--default-root", o.defaultRoot},
                         Given{"--device-root", o.deviceRoot}, Given{"--skin", o.skinDir}}) {
    if (g.value.empty()) continue;
    if (std::string why = folderReadProblem(g.value); !why.empty())
      return std::string(g.option) + " " + g.value + ": " + why;
  }
  if (!o.script.empty() && o.script != "-")
    if (std::string why = fileReadProblem(o.script); !why.empty())
      return "--script " + o.script + ": " + why;
  if (!o.backlight.empty() && BacklightSwitch(o.backlight).deviceName().empty())
    return "--backlight " + o.backlight + ": no such backlight device";
  if (!o.audioSink.empty())
    if (std::string why = audioSinkProblem(o.audioSink); !why.empty())
      return "--audio-sink '" + o.audioSink + "': " + why;
  return {};
}

}  // namespace kiv
