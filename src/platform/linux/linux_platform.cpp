// The Linux platform: SDL2 window, loop and output, the framebuffer when the
// machine has one, the settings file, the control socket, the GStreamer
// player and MPRIS.
#include "platform/linux/fbdev_output.h"
#include "platform/linux/gst_player.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/mpris_service.h"
#include "platform/linux/sdl_message_loop.h"
#include "platform/linux/sdl_session.h"
#include "platform/linux/sdl_window_host.h"
#include "platform/linux/sdl_window_output.h"
#include "platform/linux/unix_instance_channel.h"
#include "platform/platform_factory.h"
#include "platform/reg_file_store.h"

namespace kiv {

namespace {

class LinuxPlatform : public Platform {
 public:
  explicit LinuxPlatform(const PlatformOptions& o)
      : window_(sdl_, {o.width, o.height, o.scale, o.fullscreen}),
        loop_(sdl_, window_),
        output_(window_),
        framebuffer_(o.framebufferDevice),
        settings_(o.settingsFile),
        instance_(loop_.poster(), o.controlFolder),
        player_(o.audioSink) {}

  MessageLoop& loop() override { return loop_; }
  Clock& clock() override { return clock_; }
  WindowHost& window() override { return window_; }
  FrameOutput& windowOutput() override { return output_; }
  FrameOutput* framebufferOutput() override { return &framebuffer_; }
  SettingsStore& settings() override { return settings_; }
  InstanceChannel& instance() override { return instance_; }
  MediaPlayer& player() override { return player_; }
  RemoteControl& remote() override { return remote_; }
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
  GstPlayer player_;
  MprisService remote_;
};

}  // namespace

std::unique_ptr<Platform> makeLinuxPlatform(const PlatformOptions& options) {
  return std::make_unique<LinuxPlatform>(options);
}

}  // namespace kiv
