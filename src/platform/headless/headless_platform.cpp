// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_platform.h"

#include "platform/linux/gst_player.h"

namespace kiv {

HeadlessPlatform::HeadlessPlatform(const PlatformOptions& o)
    : clock_(o.startTime),
      loop_(clock_),
      window_(o.width, o.height, o.scale, o.dpi),
      capture_(o.width, o.height),
      settings_(o.settingsFile),
      player_(clock_, loop_) {
  if (o.audioSink.empty()) return;
  // Real decoding takes real time: the loop follows it.
  realPlayer_ = std::make_unique<GstPlayer>(o.audioSink);
  loop_.followRealTime();
}

}  // namespace kiv
