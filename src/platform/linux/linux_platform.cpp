// The Linux platform: SDL2 window, loop and output, the framebuffer when the
// machine has one, the settings file, the control socket and the phone's
// services over D-Bus.
#include "platform/linux/dbus_device_status.h"
#include "platform/linux/dbus_power.h"
#include "platform/linux/dbus_telephony.h"
#include "platform/linux/dbus_thread.h"
#include "platform/linux/fbdev_output.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/sdl_message_loop.h"
#include "platform/linux/sdl_session.h"
#include "platform/linux/sdl_window_host.h"
#include "platform/linux/sdl_window_output.h"
#include "platform/linux/unix_instance_channel.h"
#include "platform/platform_factory.h"
#include "platform/reg_file_store.h"

namespace kiv {

namespace {

// Stands in until the GStreamer player is wired: it cannot be opened.
class NoPlayer : public MediaPlayer {
 public:
  bool open(Post) override { return false; }
  void close() override {}
  void load(const std::string&) override {}
  void play() override {}
  void pause() override {}
  void stop() override {}
  double position() override { return 0; }
  void setPosition(double) override {}
  double duration() override { return 0; }
  std::string itemInfo(const std::string&) override { return {}; }
  int volume() override { return 0; }
  void setVolume(int) override {}
  void setNextSong(const std::string&) override {}
  void setReplayGain(int) override {}
  std::string error() const override { return "no audio player"; }
};

class LinuxPlatform : public Platform {
 public:
  explicit LinuxPlatform(const PlatformOptions& o)
      : window_(sdl_, {o.width, o.height, o.scale, o.fullscreen}),
        loop_(sdl_, window_),
        output_(window_),
        framebuffer_(o.framebufferDevice),
        settings_(o.settingsFile),
        instance_(loop_.poster(), o.controlFolder),
        telephony_(dbus_),
        power_(dbus_, o.backlight),
        status_(dbus_) {}

  MessageLoop& loop() override { return loop_; }
  Clock& clock() override { return clock_; }
  WindowHost& window() override { return window_; }
  FrameOutput& windowOutput() override { return output_; }
  FrameOutput* framebufferOutput() override { return &framebuffer_; }
  SettingsStore& settings() override { return settings_; }
  InstanceChannel& instance() override { return instance_; }
  MediaPlayer& player() override { return player_; }
  Telephony& telephony() override { return telephony_; }
  PowerService& power() override { return power_; }
  DeviceStatus& status() override { return status_; }
  bool headless() const override { return false; }

 private:
  SdlSession sdl_;
  LinuxClock clock_;
  SdlWindowHost window_;
  SdlMessageLoop loop_;
  SdlWindowOutput output_;
  FbdevOutput framebuffer_;
  RegFileStore settings_;
  UnixInstanceChannel instance_;
  NoPlayer player_;
  DbusThread dbus_;  // the services below run on it and go before it
  DbusTelephony telephony_;
  DbusPower power_;
  DbusDeviceStatus status_;
};

}  // namespace

std::unique_ptr<Platform> makeLinuxPlatform(const PlatformOptions& options) {
  return std::make_unique<LinuxPlatform>(options);
}

}  // namespace kiv
