// SPDX-License-Identifier: GPL-3.0-or-later
// The headless platform: the same program with a virtual clock, a recorded
// window and captured frames. Scripts and tests reach its parts directly.
#pragma once

#include <memory>

#include "platform/headless/frame_capture.h"
#include "platform/headless/headless_loop.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/scripted_devices.h"
#include "platform/headless/recorded_remote.h"
#include "platform/headless/simulated_player.h"
#include "platform/platform_factory.h"
#include "platform/reg_file_store.h"

namespace kiv {

// Owns the headless services as members and lends them out by reference, so what a caller gets is
// valid only while this object lives. The program works through the Platform overrides, while a
// script takes several of the same objects by their concrete type to drive them or read what they
// recorded. One clock sits beneath the loop and the simulated player, so moving time through
// virtualLoop() also moves song positions and ends.
class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformOptions& options);

  MessageLoop& loop() override { return loop_; }
  Clock& clock() override { return clock_; }
  WindowHost& window() override { return window_; }
  FrameOutput& windowOutput() override { return capture_; }
  // Null means there is no framebuffer to draw to; frames go to windowOutput().
  FrameOutput* framebufferOutput() override { return nullptr; }
  SettingsStore& settings() override { return settings_; }
  InstanceChannel& instance() override { return instance_; }
  // The simulated player, or the real one when the run was given an
  // audio sink.
  MediaPlayer& player() override { return realPlayer_ ? *realPlayer_ : player_; }
  Telephony& telephony() override { return telephony_; }
  PowerService& power() override { return power_; }
  DeviceStatus& status() override { return status_; }
  OrientationSensor& orientation() override { return orientation_; }
  RemoteControl& remote() override { return remote_; }
  bool headless() const override { return true; }

  HeadlessMessageLoop& virtualLoop() { return loop_; }
  HeadlessWindowHost& recordedWindow() { return window_; }
  FrameCapture& capture() { return capture_; }
  RegFileStore& store() { return settings_; }
  // Still the simulated player when a real one is in use, so it may not be the object player()
  // returns.
  SimulatedPlayer& simulatedPlayer() { return player_; }
  ScriptedTelephony& scriptedTelephony() { return telephony_; }
  ScriptedPower& scriptedPower() { return power_; }
  ScriptedOrientation& scriptedOrientation() { return orientation_; }
  RecordedRemoteControl& recordedRemote() { return remote_; }

 private:
  // Order matters from here: loop_ keeps a reference to clock_, and player_ keeps references to
  // both, so the clock must be built first and destroyed last.
  HeadlessClock clock_;
  HeadlessMessageLoop loop_;
  HeadlessWindowHost window_;
  FrameCapture capture_;
  RegFileStore settings_;
  HeadlessInstanceChannel instance_;
  SimulatedPlayer player_;
  // Empty unless an audio sink was given. Declared after loop_, so it is destroyed while the loop
  // still exists.
  std::unique_ptr<MediaPlayer> realPlayer_;
  ScriptedTelephony telephony_;
  ScriptedPower power_;
  ScriptedStatus status_;
  ScriptedOrientation orientation_;
  RecordedRemoteControl remote_;
};

}  // namespace kiv
