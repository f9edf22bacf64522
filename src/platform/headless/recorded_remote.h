// SPDX-License-Identifier: GPL-3.0-or-later
// The headless remote control: no bus; it keeps what it was given, and a
// test or script plays the clients by posting through it.
#pragma once

#include "platform/platform.h"

namespace kiv {

class RecordedRemoteControl : public RemoteControl {
 public:
  bool start(Offer offer) override {
    offer_ = std::move(offer);
    return true;
  }
  void stop() override { offer_ = nullptr; }
  void publish(const PlayerSnapshot& snapshot) override { last_ = snapshot; }

  bool started() const { return offer_ != nullptr; }
  const PlayerSnapshot& last() const { return last_; }
  // What a client's call would offer; false while stopped or refused.
  bool request(Event event) { return offer_ && offer_(std::move(event)); }

 private:
  Offer offer_;
  PlayerSnapshot last_;
};

}  // namespace kiv
