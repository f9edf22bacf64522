// SPDX-License-Identifier: GPL-3.0-or-later
// Remote control over MPRIS on the session bus: org.mpris.MediaPlayer2.kiv
// at /org/mpris/MediaPlayer2 with the root and Player interfaces, served by
// GDBus on the D-Bus thread over a connection of its own, which it closes
// at its stop without touching the buses the phone's services share.
//
// Implements: every required property of both interfaces, PropertiesChanged
// for each change but Position, Seeked after every seek, the Player methods
// and Raise/Quit as offered events (refused with LimitsExceeded while too
// many wait), writable Volume, LoopStatus, Shuffle and Rate 0 (a pause).
// Leaves out: the TrackList and Playlists interfaces, Fullscreen, rates
// other than 0 and 1. Headset and Bluetooth buttons arrive through
// BlueZ's mpris-proxy, which speaks to this service like any other client.
#pragma once

#include <gio/gio.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/glib_thread.h"
#include "platform/platform.h"

namespace kiv {

constexpr const char* MprisObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* MprisRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* MprisPlayerInterface = "org.mpris.MediaPlayer2.Player";

// A property of the root or Player interface from a snapshot, a floating
// reference; nullptr for a name the interface does not have.
GVariant* mprisProperty(const PlayerSnapshot& s, const std::string& interface, const std::string& name);
GVariant* mprisMetadata(const PlayerSnapshot& s);
// The Player properties that differ between the two, for PropertiesChanged;
// Position never counts.
std::vector<std::string> changedPlayerProperties(const PlayerSnapshot& before,
                                                 const PlayerSnapshot& after);

// What a method call or a property write posts. None with an empty error
// when it posts nothing; none with the D-Bus error's text when refused.
struct MprisAction {
  std::optional<Event> event;
  std::string error;
};
MprisAction mprisMethodAction(const std::string& method, GVariant* parameters);
MprisAction mprisPropertyWrite(const std::string& name, GVariant* value);

class MprisService : public RemoteControl {
 public:
  // thread: the D-Bus thread, which outlives the service.
  explicit MprisService(GlibThread& thread) : thread_(thread) {}
  ~MprisService() override;
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  bool start(Offer offer) override;
  void stop() override;
  void publish(const PlayerSnapshot& snapshot) override;

 private:
  bool serve();
  void closeBus();
  void ownName(const std::string& name);
  void announce();
  PlayerSnapshot snapshot();

  static void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant*, GDBusMethodInvocation*, gpointer);
  static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar*, GError**, gpointer);
  static gboolean onSetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant*, GError**, gpointer);

  GlibThread& thread_;
  Offer offer_;
  // The D-Bus thread's own; the main thread only hands it work.
  GDBusConnection* bus_ = nullptr;
  guint ownerId_ = 0;
  bool triedInstanceName_ = false;
  bool closing_ = false;  // calls still queued at the close are refused
  std::vector<guint> objectIds_;
  PlayerSnapshot announced_;  // what the clients were last told

  std::mutex lock_;  // guards what follows: written by the main thread
  PlayerSnapshot snapshot_;
  bool announcePending_ = false;
  bool running_ = false;
};

}  // namespace kiv
