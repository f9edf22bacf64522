#include "platform/headless/headless_platform.h"

namespace kiv {

HeadlessPlatform::HeadlessPlatform(const PlatformOptions& o)
    : clock_(o.startTime),
      loop_(clock_),
      window_(o.width, o.height, o.scale),
      capture_(o.width, o.height),
      settings_(o.settingsFile),
      player_(clock_, loop_) {}

}  // namespace kiv
