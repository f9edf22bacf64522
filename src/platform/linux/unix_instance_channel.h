// Single instance and remote commands over a Unix socket "control" in a
// private folder ($XDG_RUNTIME_DIR/kiv, else /tmp/kiv-<uid>), held by a
// lock file. Only peers of the same user are listened to (SO_PEERCRED).
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace kiv {

// The private folder for this user's socket: made 0700 and refused when
// another user owns it or others may enter it.
std::string controlFolder();

class UnixInstanceChannel : public InstanceChannel {
 public:
  UnixInstanceChannel(Post post, std::string folder);
  ~UnixInstanceChannel() override;
  bool claim() override;
  bool send(const std::string& command) override;
  void release() override;

 private:
  void serve();
  bool handle(const std::string& command);

  Post post_;
  std::string folder_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int wakeFd_[2] = {-1, -1};
  std::thread server_;
};

// Delivers one command to the instance listening in folder; false when none
// listens or it refused the command.
bool sendControlCommand(const std::string& folder, const std::string& command);

// The event a command line posts; none for unknown commands.
std::optional<Event> commandEvent(const std::string& command);

}  // namespace kiv
