// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output under the player: what it is (a sound server's stream,
// or autoaudiosink's silent stand-in when there is none), how its stream
// names itself to the server's policy, and a watch that waits for it to
// come back. The watch tries, on a thread of its own and less often the
// longer it fails (sooner again when a server's socket appears), whether
// the output's description opens a real output again, and says so once
// when it does; the player then reopens it.
#pragma once

#include <gst/gst.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/glib_thread.h"

namespace kiv {

// The default output when the user names none.
inline constexpr const char* kDefaultOutput = "autoaudiosink";
// The program's name on a sound server.
inline constexpr const char* kAppName = "KIV";

// autoaudiosink's stand-in after every real sink failed: it plays in
// silence. Called as the element joins its bin.
bool isSilentFallback(GstElement* element);
// Names the stream for the sound server (media.role, application.*) on
// every sink in element that takes stream properties.
void nameStreams(GstElement* element);
// Whether description opens a real output now; the reason when not.
bool outputOpens(const std::string& description, std::string& why);

class AudioOutputWatch {
 public:
  // back runs on the watch's thread, once per start.
  explicit AudioOutputWatch(std::function<void()> back) : back_(std::move(back)) {}
  ~AudioOutputWatch();
  AudioOutputWatch(const AudioOutputWatch&) = delete;
  AudioOutputWatch& operator=(const AudioOutputWatch&) = delete;

  // From any thread; a watch already running goes on as it was.
  void start(const std::string& description);
  void stop();

 private:
  void tryOnce();
  void schedule();
  void cancelTry();
  void watchServerFolders();
  void unwatchServerFolders();
  static void onFolderChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer self);

  std::function<void()> back_;
  std::mutex mutex_;                  // guards thread_'s making
  std::optional<GlibThread> thread_;  // made at the first start
  // The watch thread's own:
  std::string description_;
  GSource* timer_ = nullptr;
  unsigned delayMs_ = 0;
  std::vector<GFileMonitor*> monitors_;
};

}  // namespace kiv
