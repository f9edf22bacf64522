// The headless remote control: no bus; it keeps what it was given, and a
// test or script plays the clients by posting through it.
#pragma once

#include "platform/platform.h"

namespace kiv {

class RecordedRemoteControl : public RemoteControl {
 public:
  bool start(Post post) override {
    post_ = std::move(post);
    return true;
  }
  void stop() override { post_ = nullptr; }
  void publish(const PlayerSnapshot& snapshot) override { last_ = snapshot; }

  bool started() const { return post_ != nullptr; }
  const PlayerSnapshot& last() const { return last_; }
  // What a client's call would post; nothing while stopped.
  void request(Event event) {
    if (post_) post_(std::move(event));
  }

 private:
  Post post_;
  PlayerSnapshot last_;
};

}  // namespace kiv
