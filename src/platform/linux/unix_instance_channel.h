// SPDX-License-Identifier: GPL-3.0-or-later
// Single instance and remote commands over a Unix socket "control" in a
// private folder, held by a lock file. Both ends talk only to a peer of the
// same user (SO_PEERCRED), and only in a folder that user alone may enter.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace kiv {

class UnixInstanceChannel : public InstanceChannel {
 public:
  // An empty folder, or one that is not private, runs without a channel.
  // "open PATH" may name only a song or a folder (isSongOrFolder).
  UnixInstanceChannel(Offer offer, std::string folder);
  ~UnixInstanceChannel() override;
  bool claim() override;
  bool send(const std::string& command) override;
  void release() override;
  void publishState(PublishedState state) override;
  bool publishedStateRead() const override;

 private:
  void serve();
  // Waits a while after a failure; true when told to stop meanwhile.
  bool rest();
  // What a client that spoke gets in reply.
  std::string answer(int client, short events);
  // The answer: "ok", "unknown", "not a song" or "busy" (too many wait).
  const char* handle(const std::string& command);

  Offer offer_;
  std::string folder_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int wakeFd_[2] = {-1, -1};
  std::thread server_;
  // Guards the three below: the main thread writes them, the server reads.
  mutable std::mutex stateLock_;
  PublishedState state_;
  std::chrono::steady_clock::time_point publishedAt_;
  bool stateRead_ = false;  // state_ as it is now was answered
};

// Delivers one command to the instance listening in folder; false when none
// of this user listens there or it refused the command. It waits longer for
// the answer than the instance gives a client to speak, so a command the
// instance takes is never reported as lost.
bool sendControlCommand(const std::string& folder, const std::string& command);
// As above, with the instance's answer ("ok", "busy", ...); empty when none
// of this user answered.
std::string controlCommandAnswer(const std::string& folder, const std::string& command);
// The running instance's state line ("state"); false when none answers.
bool queryControlState(const std::string& folder, std::string& json);

// "open PATH" plays PATH: an absolute path without control characters, of
// at most this many bytes.
constexpr size_t MaxOpenPathBytes = 4096;
constexpr size_t MaxCommandBytes = 5 + MaxOpenPathBytes;
bool isOpenablePath(const std::string& path);

// The answer to "state" ageMs after the state was published: its fields
// behind the time since (stateAgeMs) and the longest frame gap, counting
// the one still open (longestFrameGapMs). Empty before the first.
std::string stateLine(const PublishedState& state, uint64_t ageMs);

// The event a command line posts; none for unknown commands.
std::optional<Event> commandEvent(const std::string& command);

}  // namespace kiv
