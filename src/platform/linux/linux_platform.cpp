// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux platform: SDL2 window, loop and output, the framebuffer when the
// machine has one, or on a panel without a desktop the framebuffer alone with
// libinput's devices; the settings file, the control socket, the GStreamer
// player, the phone's services over D-Bus and MPRIS.
#include "platform/linux/dbus_device_status.h"
#include "platform/linux/dbus_orientation.h"
#include "platform/linux/dbus_power.h"
#include "platform/linux/dbus_telephony.h"
#include "platform/linux/glib_thread.h"
#include "platform/linux/fbdev_output.h"
#include "platform/linux/fbdev_window_host.h"
#include "platform/linux/gst_player.h"
#include "platform/linux/libinput_message_loop.h"
#include "platform/linux/libinput_reader.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/mpris_service.h"
#include "platform/linux/sdl_message_loop.h"
#include "platform/linux/sdl_session.h"
#include "platform/linux/sdl_window_host.h"
#include "platform/linux/sdl_window_output.h"
#include "platform/linux/session_bus.h"
#include "platform/linux/unix_instance_channel.h"
#include "platform/platform_factory.h"
#include "platform/reg_file_store.h"

namespace kiv {

namespace {

// Where the frames go and the input comes from.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual MessageLoop& loop() = 0;
  virtual WindowHost& window() = 0;
  virtual FrameOutput& windowOutput() = 0;
  virtual FrameOutput& framebuffer() = 0;
};

// A window on the desktop, and the framebuffer beside it.
class SdlScreen : public Screen {
 public:
  explicit SdlScreen(const PlatformOptions& o)
      : window_(sdl_, {o.width, o.height, o.scale, o.fullscreen, o.dpi}),
        loop_(sdl_, window_),
        output_(window_),
        framebuffer_(o.framebufferDevice, o.turn) {}
  MessageLoop& loop() override { return loop_; }
  WindowHost& window() override { return window_; }
  FrameOutput& windowOutput() override { return output_; }
  FrameOutput& framebuffer() override { return framebuffer_; }

 private:
  SdlSession sdl_;
  SdlWindowHost window_;
  SdlMessageLoop loop_;
  SdlWindowOutput output_;
  FbdevOutput framebuffer_;
};

// A panel without a desktop: no SDL at all.
class PanelScreen : public Screen {
 public:
  explicit PanelScreen(const PlatformOptions& o)
      : framebuffer_(o.framebufferDevice, o.turn),
        window_(framebuffer_, input_, {o.inputDevices, o.scale, o.turn, o.dpi},
                [this](Event event) { loop_.post(std::move(event)); }),
        loop_(input_, window_) {}
  MessageLoop& loop() override { return loop_; }
  WindowHost& window() override { return window_; }
  // The framebuffer is the panel's only way to the screen.
  FrameOutput& windowOutput() override { return framebuffer_; }
  FrameOutput& framebuffer() override { return framebuffer_; }

 private:
  FbdevOutput framebuffer_;
  LibinputReader input_;
  FbdevWindowHost window_;
  LibinputMessageLoop loop_;
};

std::unique_ptr<Screen> makeScreen(const PlatformOptions& o) {
  if (o.bareFramebuffer) return std::make_unique<PanelScreen>(o);
  return std::make_unique<SdlScreen>(o);
}

class LinuxPlatform : public Platform {
 public:
  explicit LinuxPlatform(const PlatformOptions& o)
      : screen_(makeScreen(o)),
        settings_(o.settingsFile),
        instance_(screen_->loop().offerer(), o.controlFolder),
        player_(o.audioSink),
        telephony_(dbus_),
        power_(dbus_, o.backlight),
        status_(dbus_),
        orientation_(dbus_),
        remote_(dbus_) {}

  MessageLoop& loop() override { return screen_->loop(); }
  Clock& clock() override { return clock_; }
  WindowHost& window() override { return screen_->window(); }
  FrameOutput& windowOutput() override { return screen_->windowOutput(); }
  FrameOutput* framebufferOutput() override { return &screen_->framebuffer(); }
  SettingsStore& settings() override { return settings_; }
  InstanceChannel& instance() override { return instance_; }
  MediaPlayer& player() override { return player_; }
  Telephony& telephony() override { return telephony_; }
  PowerService& power() override { return power_; }
  DeviceStatus& status() override { return status_; }
  OrientationSensor& orientation() override { return orientation_; }
  RemoteControl& remote() override { return remote_; }
  bool headless() const override { return false; }

 private:
  std::unique_ptr<Screen> screen_;
  LinuxClock clock_;
  RegFileStore settings_;
  UnixInstanceChannel instance_;
  GstPlayer player_;
  GlibThread dbus_;  // the services below run on it and go before it
  DbusTelephony telephony_;
  DbusPower power_;
  DbusDeviceStatus status_;
  DbusOrientation orientation_;
  MprisService remote_;
};

}  // namespace

std::unique_ptr<Platform> makeLinuxPlatform(const PlatformOptions& options) {
  settleSessionBusAddress();
  return std::make_unique<LinuxPlatform>(options);
}

}  // namespace kiv
