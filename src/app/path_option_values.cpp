// SPDX-License-Identifier: GPL-3.0-or-later
// Apart from the device checks, which need the player's libraries: the
// lists check their paths without loading those.
#include "app/option_values.h"
#include "platform/files.h"

namespace kiv {

std::string pathValueProblem(const Options& o) {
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
  return {};
}

}  // namespace kiv
