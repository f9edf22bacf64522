// SPDX-License-Identifier: GPL-3.0-or-later
// The headless phone services: nothing is watched. Tests and scripts post
// the call, power and status events themselves; these record what the
// program asked of its services.
#pragma once

#include "platform/platform.h"

namespace kiv {

class ScriptedTelephony : public Telephony {
 public:
  bool start(Post) override {
    ++starts;
    running = true;
    return true;
  }
  void stop() override { running = false; }
  int starts = 0;
  bool running = false;
};

class ScriptedPower : public PowerService {
 public:
  bool start(Post) override {
    running = true;
    return true;
  }
  void stop() override {
    running = false;
    inhibited = false;
  }
  bool backlightSupported() override { return backlightSwitch; }
  void setBacklight(bool on) override { lightOn = on; }
  void holdSleepInhibitor(bool hold) override { inhibited = hold; }

  bool backlightSwitch = true;  // a kiosk panel the program may darken
  bool running = false;
  bool lightOn = true;
  bool inhibited = false;
};

class ScriptedStatus : public DeviceStatus {
 public:
  bool start(Post) override {
    running = true;
    return true;
  }
  void stop() override { running = false; }
  bool running = false;
};

// A sensor the test turns: present only when asked for, its reading set by
// the script's sensor message.
class ScriptedOrientation : public OrientationSensor {
 public:
  void detect(Post post) override { post(SensorPresenceEvent{hasSensor}); }
  bool start(Post) override { return running = hasSensor; }
  bool stop() override {
    bool was = running;
    running = false;
    return was;
  }
  int orientation() override { return reading; }
  bool hasSensor = false;
  bool running = false;
  int reading = NoOrientation;
};

}  // namespace kiv
