// Linux: AF_UNIX SOCK_SEQPACKET socket, flock'd lock file, SO_PEERCRED.
#include "platform/linux/unix_instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace kiv {

namespace {

constexpr int ReplyTimeoutMs = 5000;

bool fillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool privateFolder(const std::string& folder) {
  if (!makeDirectories(folder, 0700)) return false;
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::string controlFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') return std::string(runtime) + "/kiv";
  return "/tmp/kiv-" + std::to_string(geteuid());
}

std::optional<Event> commandEvent(const std::string& command) {
  if (command == "raise") return RaiseEvent{};
  if (command == "play-pause") return CommandEvent{Command::PlayPause};
  if (command == "next") return CommandEvent{Command::Next};
  if (command == "previous") return CommandEvent{Command::Previous};
  if (command == "save-volume") return CommandEvent{Command::SaveVolume};
  if (command.rfind("volume=", 0) != 0) return std::nullopt;
  char* end = nullptr;
  std::string number = command.substr(7);
  long v = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end || v < 0 || v > 100) return std::nullopt;
  return CommandEvent{Command::SetVolume, v};
}

UnixInstanceChannel::UnixInstanceChannel(Post post, std::string folder)
    : post_(std::move(post)), folder_(std::move(folder)) {}

UnixInstanceChannel::~UnixInstanceChannel() { release(); }

bool UnixInstanceChannel::claim() {
  if (!privateFolder(folder_)) return true;  // no channel, but nothing says another runs
  std::string lockPath = folder_ + "/control.lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return true;
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    ::close(lockFd_);
    lockFd_ = -1;
    return !held;
  }
  sockaddr_un addr;
  std::string socketPath = folder_ + "/control";
  if (!fillAddress(socketPath, addr)) return true;
  ::unlink(socketPath.c_str());  // a stale socket of a crashed run; we hold the lock
  listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(listenFd_, 8) != 0 || ::pipe2(wakeFd_, O_CLOEXEC) != 0) {
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    return true;
  }
  server_ = std::thread([this] { serve(); });
  return true;
}

bool UnixInstanceChannel::handle(const std::string& command) {
  std::optional<Event> event = commandEvent(command);
  if (!event) return false;
  post_(std::move(*event));
  return true;
}

void UnixInstanceChannel::serve() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents || (fds[0].revents & (POLLERR | POLLNVAL))) return;
    int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    ucred cred{};
    socklen_t len = sizeof cred;
    const char* reply = "denied";
    if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid()) {
      pollfd in{c, POLLIN, 0};
      char buf[256];
      ssize_t n = ::poll(&in, 1, ReplyTimeoutMs) == 1 ? ::recv(c, buf, sizeof buf, 0) : -1;
      reply = n > 0 && handle(std::string(buf, static_cast<size_t>(n))) ? "ok" : "unknown";
    }
    [[maybe_unused]] ssize_t sent = ::send(c, reply, std::strlen(reply), MSG_NOSIGNAL);
    ::close(c);
  }
}

bool UnixInstanceChannel::send(const std::string& command) { return sendControlCommand(folder_, command); }

bool sendControlCommand(const std::string& folder, const std::string& command) {
  sockaddr_un addr;
  if (!fillAddress(folder + "/control", addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::send(fd, command.data(), command.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(command.size())) {
    pollfd in{fd, POLLIN, 0};
    char buf[16];
    ssize_t n = ::poll(&in, 1, ReplyTimeoutMs) == 1 ? ::recv(fd, buf, sizeof buf, 0) : -1;
    ok = n == 2 && std::memcmp(buf, "ok", 2) == 0;
  }
  ::close(fd);
  return ok;
}

void UnixInstanceChannel::release() {
  if (server_.joinable()) {
    [[maybe_unused]] ssize_t n = ::write(wakeFd_[1], "x", 1);
    server_.join();
  }
  for (int* fd : {&listenFd_, &wakeFd_[0], &wakeFd_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (lockFd_ >= 0) {
    ::unlink((folder_ + "/control").c_str());
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

}  // namespace kiv
