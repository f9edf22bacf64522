// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: AF_UNIX SOCK_SEQPACKET socket, flock'd lock file, SO_PEERCRED.
#include "platform/linux/unix_instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace kiv {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

// How long a connected client has to send its command. A client that says
// nothing holds its own place, and keeps a newcomer waiting SpeakGraceMs at
// most.
constexpr int ClientDeadlineMs = 1000;
// The sender's wait for the answer, well past the instance's deadline.
constexpr int ReplyWaitMs = 3 * ClientDeadlineMs;
// Beyond this many silent clients the oldest is dropped, but only once it
// has had SpeakGraceMs to speak: until then newcomers wait in the kernel's
// backlog, so clients that connect in a burst and then speak all get through.
constexpr size_t MaxPendingClients = 16;
constexpr int SpeakGraceMs = 100;
// Out of descriptors (or kernel memory) the newcomer stays queued and the
// socket readable: rather than spin, look away from it this long.
constexpr int RestMs = 100;

// A newcomer that can be tried for again at once. AF_UNIX hands out no
// pending network errors, so the rest means a lack of resources.
bool tryAgainNow(int error) { return error == EINTR || error == ECONNABORTED || error == EPROTO; }

bool fillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool peerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

// A state line of any length goes out in packets of at most this size,
// and the sender's close ends it; a short one is a single packet.
constexpr size_t AnswerPieceBytes = 64 * 1024;

void reply(int fd, const char* text) {
  [[maybe_unused]] ssize_t sent = ::send(fd, text, std::strlen(text), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// An answer on its way out to a client that spoke.
struct Answer {
  int fd;
  std::string text;
  size_t sent = 0;
  Deadline due;  // by when the client must have taken the next piece
};

// Sends the pieces that fit now; true once the whole answer is out or the
// client cannot take it.
bool sendPieces(Answer& a) {
  while (a.sent < a.text.size()) {
    size_t size = std::min(AnswerPieceBytes, a.text.size() - a.sent);
    ssize_t n = ::send(a.fd, a.text.data() + a.sent, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
    a.sent += size_t(n);
  }
  return true;
}

}  // namespace

bool isOpenablePath(const std::string& path) {
  if (path.empty() || path.front() != '/' || path.size() > MaxOpenPathBytes) return false;
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string stateLine(const PublishedState& state, uint64_t ageMs) {
  if (state.json.size() < 2) return {};
  uint64_t gap = state.longestFrameGapMs;
  if (state.openFrameGapMs) gap = std::max(gap, *state.openFrameGapMs + ageMs);
  std::string line =
      "{\"stateAgeMs\":" + std::to_string(ageMs) + ",\"longestFrameGapMs\":" + std::to_string(gap);
  if (state.json.size() > 2) line += ',';
  line.append(state.json, 1);
  return line;
}

std::optional<Event> commandEvent(const std::string& command) {
  if (command.rfind("open ", 0) == 0) {
    std::string path = command.substr(5);
    if (!isOpenablePath(path)) return std::nullopt;
    return OpenPathEvent{path};
  }
  if (command == "raise") return RaiseEvent{};
  if (command == "play-pause") return CommandEvent{Command::PlayPause};
  if (command == "next") return CommandEvent{Command::Next};
  if (command == "previous") return CommandEvent{Command::Previous};
  if (command == "save-volume") return CommandEvent{Command::SaveVolume};
  if (command.rfind("volume=", 0) != 0) return std::nullopt;
  char* end = nullptr;
  std::string number = command.substr(7);
  long v = std::strtol(number.c_str(), &end, 10);
  // The whole rest is the number: a NUL must not hide what follows it.
  if (number.empty() || end != number.c_str() + number.size() || v < 0 || v > 100) return std::nullopt;
  return CommandEvent{Command::SetVolume, v};
}

UnixInstanceChannel::UnixInstanceChannel(Offer offer, std::string folder)
    : offer_(std::move(offer)), folder_(std::move(folder)) {}

UnixInstanceChannel::~UnixInstanceChannel() { release(); }

bool UnixInstanceChannel::claim() {
  if (!makePrivateFolder(folder_)) return true;  // no channel, but nothing says another runs
  std::string lockPath = folder_ + "/control.lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
  listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // A deep backlog costs us nothing and gives a burst room to wait, also
  // for clients that connect without waiting.
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(listenFd_, SOMAXCONN) != 0 ||
      ::pipe2(wakeFd_, O_CLOEXEC) != 0) {
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    return true;
  }
  server_ = std::thread([this] { serve(); });
  return true;
}

const char* UnixInstanceChannel::handle(const std::string& command) {
  std::optional<Event> event = commandEvent(command);
  if (!event) return "unknown";
  if (const auto* open = std::get_if<OpenPathEvent>(&*event); open && !isSongOrFolder(open->path))
    return "not a song";
  return offer_(std::move(*event)) ? "ok" : "busy";
}

void UnixInstanceChannel::serve() {
  using std::chrono::milliseconds;
  struct Pending {
    int fd;
    Deadline accepted;
  };
  std::vector<Pending> pending;
  std::vector<Answer> answers;  // after pending in fds
  std::vector<pollfd> fds;
  auto msUntil = [](Deadline when, Deadline now) {
    return int(std::max<long long>(0, std::chrono::ceil<milliseconds>(when - now).count()));
  };
  Deadline restEnd{};
  // Said once until a newcomer is taken in again.
  bool starved = false;
  auto starve = [&](int error) {
    if (starved) return;
    starved = true;
    offer_(ServiceNoticeEvent{std::string("the control socket takes no command for now: ") +
                              std::strerror(error)});
  };
  for (;;) {
    Deadline now = std::chrono::steady_clock::now();
    std::erase_if(pending, [&](const Pending& p) {
      if (p.accepted + milliseconds(ClientDeadlineMs) > now) return false;
      ::close(p.fd);
      return true;
    });
    std::erase_if(answers, [&](const Answer& a) {
      if (a.due > now) return false;
      ::close(a.fd);
      return true;
    });
    // The oldest comes first, so it is due first.
    int timeout =
        pending.empty() ? -1 : msUntil(pending.front().accepted + milliseconds(ClientDeadlineMs), now);
    for (const Answer& a : answers)
      timeout = timeout < 0 ? msUntil(a.due, now) : std::min(timeout, msUntil(a.due, now));
    // While the oldest may still speak, a full house takes no newcomer.
    bool room = pending.size() < MaxPendingClients;
    if (!room) {
      Deadline graceEnd = pending.front().accepted + milliseconds(SpeakGraceMs);
      room = graceEnd <= now;
      if (!room) timeout = std::min(timeout, msUntil(graceEnd, now));
    }
    if (restEnd > now) {
      room = false;
      timeout = timeout < 0 ? msUntil(restEnd, now) : std::min(timeout, msUntil(restEnd, now));
    }
    fds.assign({{listenFd_, short(room ? POLLIN : 0), 0}, {wakeFd_[0], POLLIN, 0}});
    for (const Pending& p : pending) fds.push_back({p.fd, POLLIN, 0});
    for (const Answer& a : answers) fds.push_back({a.fd, POLLOUT, 0});
    if (::poll(fds.data(), fds.size(), timeout) < 0) {
      // No kernel memory, or a descriptor limit lowered below what is
      // watched: both pass, and the waiting clients' deadlines still run.
      if (errno == EINTR) continue;
      starve(errno);
      if (rest()) break;
      continue;
    }
    if (fds[1].revents || (fds[0].revents & (POLLERR | POLLNVAL))) break;
    // Clients leave from the back, so the indexes still match.
    for (size_t i = answers.size(); i-- > 0;) {
      if (!fds[i + 2 + pending.size()].revents) continue;
      size_t before = answers[i].sent;
      if (!sendPieces(answers[i])) {
        if (answers[i].sent != before) answers[i].due = now + milliseconds(ClientDeadlineMs);
        continue;
      }
      ::close(answers[i].fd);
      answers.erase(answers.begin() + long(i));
    }
    for (size_t i = pending.size(); i-- > 0;) {
      if (!fds[i + 2].revents) continue;
      Answer a{pending[i].fd, answer(pending[i].fd, fds[i + 2].revents), 0,
               now + milliseconds(ClientDeadlineMs)};
      pending.erase(pending.begin() + long(i));
      if (sendPieces(a))
        ::close(a.fd);
      else
        answers.push_back(std::move(a));
    }
    if (!(fds[0].revents & POLLIN)) continue;
    for (;;) {
      now = std::chrono::steady_clock::now();
      bool full = pending.size() == MaxPendingClients;
      if (full && pending.front().accepted + milliseconds(SpeakGraceMs) > now) break;
      int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c < 0 && tryAgainNow(errno)) continue;
      if (c < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          starve(errno);
          restEnd = now + milliseconds(RestMs);
        }
        break;
      }
      starved = false;
      if (!peerIsUs(c)) {
        reply(c, "denied");
        ::close(c);
        continue;
      }
      if (full) {
        ::close(pending.front().fd);
        pending.erase(pending.begin());
      }
      pending.push_back({c, now});
    }
  }
  for (const Pending& p : pending) ::close(p.fd);
  for (const Answer& a : answers) ::close(a.fd);
}

bool UnixInstanceChannel::rest() {
  pollfd wake{wakeFd_[0], POLLIN, 0};
  int woken = ::poll(&wake, 1, RestMs);
  if (woken < 0 && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(RestMs));
  return woken > 0;
}

std::string UnixInstanceChannel::answer(int client, short events) {
  // One byte more than the longest command: a longer one arrives cut, and
  // is refused rather than run cut.
  char buf[MaxCommandBytes + 1];
  ssize_t n = ::recv(client, buf, sizeof buf, MSG_DONTWAIT);
  // A client that hung up stopped waiting: what it sent must not run unseen.
  if (n <= 0 || n > static_cast<ssize_t>(MaxCommandBytes) || (events & POLLHUP)) return "unknown";
  std::string command(buf, static_cast<size_t>(n));
  if (command == "state") {
    std::lock_guard hold(stateLock_);
    stateRead_ = true;
    using std::chrono::milliseconds;
    auto age = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - publishedAt_);
    return stateLine(state_, uint64_t(std::max<long long>(0, age.count())));
  }
  return handle(command);
}

void UnixInstanceChannel::publishState(PublishedState state) {
  std::lock_guard hold(stateLock_);
  state_ = std::move(state);
  publishedAt_ = std::chrono::steady_clock::now();
  stateRead_ = false;
}

bool UnixInstanceChannel::publishedStateRead() const {
  std::lock_guard hold(stateLock_);
  return stateRead_;
}

bool UnixInstanceChannel::send(const std::string& command) {
  return sendControlCommand(folder_, command);
}

namespace {

// Sends one command and takes the instance's answer.
bool exchange(const std::string& folder, const std::string& command, std::string& answer) {
  sockaddr_un addr;
  if (folder.empty() || !makePrivateFolder(folder) || !fillAddress(folder + "/control", addr))
    return false;
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A full backlog makes connect wait; not for ever.
  timeval connectWait{ClientDeadlineMs / 1000, (ClientDeadlineMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &connectWait, sizeof connectWait);
  bool ok = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && peerIsUs(fd) &&
      ::send(fd, command.data(), command.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(command.size())) {
    // Packet by packet until the instance closes, each taken whole
    // whatever its size.
    answer.clear();
    for (pollfd in{fd, POLLIN, 0}; ::poll(&in, 1, ReplyWaitMs) == 1;) {
      ssize_t size = ::recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
      if (size <= 0) {
        ok = size == 0 && !answer.empty();
        break;
      }
      size_t at = answer.size();
      answer.resize(at + size_t(size));
      if (::recv(fd, answer.data() + at, size_t(size), 0) != size) break;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::string controlCommandAnswer(const std::string& folder, const std::string& command) {
  std::string answer;
  return exchange(folder, command, answer) ? answer : std::string();
}

bool sendControlCommand(const std::string& folder, const std::string& command) {
  return controlCommandAnswer(folder, command) == "ok";
}

bool queryControlState(const std::string& folder, std::string& json) {
  return exchange(folder, "state", json) && !json.empty() && json.front() == '{';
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
