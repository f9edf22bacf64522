// SPDX-License-Identifier: GPL-3.0-or-later
// What MPRIS clients see of a snapshot and what their calls post.
#include "platform/linux/mpris_service.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kiv {
namespace {

// Checks both directions of the MPRIS mapping without a bus connection: a PlayerSnapshot is turned
// into GVariants and compared as printed text, and method calls or property writes given as
// GVariant text are turned into an action holding an event, an error or neither. The printing
// helper sinks a floating value and drops that reference, so a freshly built result can be passed
// straight in and is freed there. It prints with type annotations, which is why expectations read
// "int64 0" rather than "0". Argument values instead stay owned by each test, which must unref
// them.
std::string text(GVariant* v) {
  g_variant_ref_sink(v);
  gchar* printed = g_variant_print(v, TRUE);
  std::string out = printed;
  g_free(printed);
  g_variant_unref(v);
  return out;
}

// The property must exist on the player interface: a null result cannot be printed, so names that
// yield null are compared directly instead.
std::string player(const PlayerSnapshot& s, const char* name) {
  return text(mprisProperty(s, MprisPlayerInterface, name));
}

// A loaded, unpaused song that tests copy and then vary. Length and position are in microseconds
// (30 s and 12 s), volume is a percentage, and the space in the path makes the URL escaping
// visible.
PlayerSnapshot playing() {
  PlayerSnapshot s;
  s.loaded = true;
  s.trackId = "/org/kiv/track/t0123";
  s.path = "/music/A b/1.mp3";
  s.title = "First";
  s.artist = "Ann";
  s.album = "Alpha";
  s.trackNumber = 2;
  s.lengthUs = 30000000;
  s.positionUs = 12000000;
  s.volume = 50;
  s.canGoNext = s.canGoPrevious = true;
  return s;
}

RemoteRequestEvent req(RemoteRequest r, int64_t value = 0) { return {r, value, {}}; }

// Returns a full reference, not a floating one, so the caller must unref it. The text has to be
// well formed, as GLib aborts on a parse error. A percent sign is harmless only inside a quoted
// string; outside one it would start a format argument.
GVariant* args(const char* textForm) { return g_variant_ref_sink(g_variant_new_parsed(textForm)); }

TEST(MprisProperties, MetadataOfASongAndOfNone) {
  EXPECT_EQ(text(mprisMetadata(playing())),
            "{'mpris:trackid': <objectpath '/org/kiv/track/t0123'>, 'mpris:length': <int64 30000000>, "
            "'xesam:title': <'First'>, 'xesam:artist': <['Ann']>, 'xesam:album': <'Alpha'>, "
            "'xesam:trackNumber': <2>, 'xesam:url': <'file:///music/A%20b/1.mp3'>}");
  EXPECT_EQ(text(mprisMetadata(PlayerSnapshot{})),
            "{'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/TrackList/NoTrack'>}");
  // Tags that are not UTF-8 still make a message the bus takes; absent ones are left out.
  PlayerSnapshot s = playing();
  // A lone Latin-1 byte, invalid as UTF-8; it comes out as U+FFFD, the bytes EF BF BD expected
  // below.
  s.title = "caf\xE9";
  s.artist.clear();
  s.album.clear();
  // Zero stands for an unknown length, so the entry is left out rather than sent as 0.
  s.lengthUs = 0;
  std::string m = text(mprisMetadata(s));
  EXPECT_NE(m.find("'xesam:title': <'caf\xEF\xBF\xBD'>"), std::string::npos) << m;
  EXPECT_EQ(m.find("xesam:artist"), std::string::npos);
  EXPECT_EQ(m.find("mpris:length"), std::string::npos);
  EXPECT_EQ(m.find("mpris:artUrl"), std::string::npos);
  s.coverPath = "/music/A b/folder.jpg";
  m = text(mprisMetadata(s));
  EXPECT_NE(m.find("'mpris:artUrl': <'file:///music/A%20b/folder.jpg'>"), std::string::npos) << m;
}

TEST(MprisProperties, PlayerPropertiesFollowTheSnapshot) {
  PlayerSnapshot s = playing();
  EXPECT_EQ(player(s, "PlaybackStatus"), "'Playing'");
  s.paused = true;
  EXPECT_EQ(player(s, "PlaybackStatus"), "'Paused'");
  EXPECT_EQ(player(PlayerSnapshot{}, "PlaybackStatus"), "'Stopped'");
  // Indexed by repeat mode. Mode 3 has no MPRIS counterpart of its own and reads as None, like
  // mode 0.
  const char* loops[] = {"'None'", "'Playlist'", "'Track'", "'None'"};
  for (int mode = 0; mode < 4; ++mode) {
    s.repeat = mode;
    EXPECT_EQ(player(s, "LoopStatus"), loops[mode]) << mode;
  }
  EXPECT_EQ(player(s, "Volume"), "0.5");
  EXPECT_EQ(player(s, "Position"), "int64 12000000");
  EXPECT_EQ(player(PlayerSnapshot{}, "Position"), "int64 0");
  EXPECT_EQ(player(s, "Rate"), "1.0");
  EXPECT_EQ(player(s, "CanSeek"), "true");
  // With nothing loaded playback is unavailable, yet CanControl stays true.
  EXPECT_EQ(player(PlayerSnapshot{}, "CanPlay"), "false");
  EXPECT_EQ(player(PlayerSnapshot{}, "CanControl"), "true");
  EXPECT_EQ(text(mprisProperty(s, MprisRootInterface, "Identity")), "'KIV'");
  EXPECT_EQ(text(mprisProperty(s, MprisRootInterface, "DesktopEntry")), "'kiv'");
  EXPECT_EQ(text(mprisProperty(s, MprisRootInterface, "SupportedUriSchemes")), "['file']");
  std::string types = text(mprisProperty(s, MprisRootInterface, "SupportedMimeTypes"));
  for (const char* type : {"'audio/mpeg'", "'audio/flac'", "'audio/x-opus+ogg'", "'audio/mp4'"})
    EXPECT_NE(types.find(type), std::string::npos) << types;
  // A name counts only on its own interface: Volume is a player property, so the root interface
  // gives null, as does an unknown interface.
  EXPECT_EQ(mprisProperty(s, MprisRootInterface, "Volume"), nullptr);
  EXPECT_EQ(mprisProperty(s, "org.example.Other", "Volume"), nullptr);
}

TEST(MprisProperties, ChangesNameWhatDiffersButNeverThePosition) {
  PlayerSnapshot a = playing(), b = a;
  // One second further on, with all else equal, must report no change.
  b.positionUs += 1000000;
  EXPECT_TRUE(changedPlayerProperties(a, b).empty());
  b.paused = true;
  EXPECT_EQ(changedPlayerProperties(a, b), std::vector<std::string>{"PlaybackStatus"});
  b = a;
  // Track id and title both feed the metadata map, so two differing fields give a single Metadata
  // entry.
  b.trackId = "/org/kiv/track/t4567";
  b.title = "Second";
  EXPECT_EQ(changedPlayerProperties(a, b), std::vector<std::string>{"Metadata"});
  // The comparison is ordered. LoopStatus is absent because both snapshots have the same repeat
  // mode.
  EXPECT_EQ(changedPlayerProperties(PlayerSnapshot{}, a),
            (std::vector<std::string>{"PlaybackStatus", "Metadata", "Volume", "CanGoNext",
                                      "CanGoPrevious", "CanPlay", "CanPause", "CanSeek"}));
}

TEST(MprisCalls, MethodsPostTheirEvents) {
  struct Case {
    const char* method;
    const char* args;  // GVariant text, or null for none
    Event event;
  } cases[] = {
      {"PlayPause", nullptr, CommandEvent{Command::RemotePlayPause}},
      {"Next", nullptr, CommandEvent{Command::RemoteNext}},
      {"Previous", nullptr, CommandEvent{Command::RemotePrevious}},
      {"Play", nullptr, req(RemoteRequest::Play)},
      {"Pause", nullptr, req(RemoteRequest::Pause)},
      {"Stop", nullptr, req(RemoteRequest::Pause)},
      {"Raise", nullptr, RaiseEvent{}},
      {"Quit", nullptr, CloseEvent{}},
      {"Seek", "(int64 -5000000,)", req(RemoteRequest::Seek, -5000000)},
      {"SetPosition", "(objectpath '/org/kiv/track/t1', int64 7)",
       RemoteRequestEvent{RemoteRequest::SetPosition, 7, "/org/kiv/track/t1"}},
      {"OpenUri", "('file:///music/A%20b/1.mp3',)", OpenPathEvent{"/music/A b/1.mp3"}},
      {"OpenUri", "('file://localhost/music/x.mp3',)", OpenPathEvent{"/music/x.mp3"}},
  };
  for (const Case& c : cases) {
    GVariant* p = c.args ? args(c.args) : nullptr;
    MprisAction a = mprisMethodAction(c.method, p);
    EXPECT_EQ(a.error, "") << c.method;
    // The event is tested for presence before it is dereferenced, so a call that yields none fails
    // the check instead of reading an empty optional.
    EXPECT_TRUE(a.event && *a.event == c.event) << c.method << (c.args ? c.args : "");
    if (p) g_variant_unref(p);
  }
}

// A refusal needs both an error text and no event, so nothing is posted for a call that is
// answered with an error. Among file URIs, an empty host and localhost are accepted above, while
// another host is refused here.
TEST(MprisCalls, WrongArgumentsAndForeignUrisAreRefused) {
  struct Case {
    const char* method;
    const char* args;
  } cases[] = {
      {"Seek", "('ten',)"},
      {"SetPosition", "(int64 7,)"},
      {"OpenUri", "('http://example.invalid/a.mp3',)"},
      {"OpenUri", "('file://otherhost/music/a.mp3',)"},
      {"OpenUri", "('file:///music/a%0Ab.mp3',)"},  // a line break in the name
      {"OpenUri", "('relative.mp3',)"},
      {"Eject", "()"},
  };
  for (const Case& c : cases) {
    GVariant* p = args(c.args);
    MprisAction a = mprisMethodAction(c.method, p);
    EXPECT_NE(a.error, "") << c.method << c.args;
    EXPECT_FALSE(a.event) << c.method << c.args;
    g_variant_unref(p);
  }
}

TEST(MprisCalls, PropertyWrites) {
  struct Case {
    const char* name;
    const char* value;
    std::optional<Event> event;
    // Kept apart from the event because a write can succeed with nothing to post: Rate 1.0 is
    // already the rate, so it gives neither event nor error. Volume is scaled to percent and
    // clamped, so 0.5 gives 50, 1.7 gives 100 and -0.2 gives 0.
    bool refused;
  } cases[] = {
      {"Volume", "0.5", req(RemoteRequest::Volume, 50), false},
      {"Volume", "1.7", req(RemoteRequest::Volume, 100), false},
      {"Volume", "-0.2", req(RemoteRequest::Volume, 0), false},
      {"Volume", "'loud'", std::nullopt, true},
      {"LoopStatus", "'None'", req(RemoteRequest::Repeat, 0), false},
      {"LoopStatus", "'Playlist'", req(RemoteRequest::Repeat, 1), false},
      {"LoopStatus", "'Track'", req(RemoteRequest::Repeat, 2), false},
      {"LoopStatus", "'Sometimes'", std::nullopt, true},
      {"Shuffle", "true", req(RemoteRequest::Shuffle, 1), false},
      {"Shuffle", "false", req(RemoteRequest::Shuffle, 0), false},
      {"Rate", "1.0", std::nullopt, false},
      {"Rate", "0.0", req(RemoteRequest::Pause), false},
      {"Rate", "-0.0", req(RemoteRequest::Pause), false},
      {"Rate", "2.0", std::nullopt, true},
      {"Rate", "0.5", std::nullopt, true},
      {"Metadata", "@a{sv} {}", std::nullopt, true},
  };
  for (const Case& c : cases) {
    GVariant* v = args(c.value);
    MprisAction a = mprisPropertyWrite(c.name, v);
    EXPECT_EQ(!a.error.empty(), c.refused) << c.name << " " << c.value;
    EXPECT_EQ(a.event, c.event) << c.name << " " << c.value;
    g_variant_unref(v);
  }
  // NaN compares false with both ends of a range, so clamping by comparison would not catch it; it
  // has to be refused like a value of the wrong type.
  GVariant* nan = g_variant_ref_sink(g_variant_new_double(std::nan("")));
  EXPECT_FALSE(mprisPropertyWrite("Volume", nan).error.empty());
  g_variant_unref(nan);
}

}  // namespace
}  // namespace kiv
