#include "device/power_listener.h"

#include <system_error>

namespace kiv {

// No power backend reports notices yet: the thread only waits for its stop.
bool PowerListener::start(Post) {
  signal_.clear(Stop);
  try {
    thread_ = std::thread([this] { signal_.wait(Stop); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool PowerListener::stop() {
  if (!thread_.joinable()) return false;
  signal_.raise(Stop);
  thread_.join();
  return true;
}

}  // namespace kiv
