// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/mpris_service.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "base/music_file.h"
#include "platform/files.h"
#include "platform/linux/unix_instance_channel.h"

namespace kiv {

namespace {

// Puts the player on the session bus under the MPRIS interfaces. Calls and property writes become
// an MprisAction, and the event in it goes to the program through offer_. The other way, publish
// stores a snapshot under lock_, property reads are answered from it, and announce signals what
// differs from the one announced last. start connects and registers on thread_, where the handlers
// then run, and stop takes everything down on that same thread.
constexpr const char* BusName = "org.mpris.MediaPlayer2.kiv";
// The path MPRIS reserves for having no track. mpris:trackid must be an object path, so an empty
// string cannot stand for none.
constexpr const char* NoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

constexpr const char* Introspection = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="LoopStatus" type="s" access="readwrite"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Shuffle" type="b" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

// The null ends the list, since g_variant_new_strv is given -1 for its length.
const char* const UriSchemes[] = {"file", nullptr};
// The index is the snapshot's repeat mode and also the number a write sends, so the order matters:
// Playlist is 1, Track is 2.
const char* const LoopNames[] = {"None", "Playlist", "Track"};

// The Player properties that PropertiesChanged reports, in the order they
// are compared.
const char* const SignalledProperties[] = {"PlaybackStatus", "LoopStatus", "Shuffle",       "Metadata",
                                           "Volume",         "CanGoNext",  "CanGoPrevious", "CanPlay",
                                           "CanPause",       "CanSeek"};

const char* playbackStatus(const PlayerSnapshot& s) {
  if (!s.loaded) return "Stopped";
  return s.paused ? "Paused" : "Playing";
}

constexpr const char* Closing = "KIV is closing";
constexpr const char* Busy = "KIV has too many requests waiting; try again in a moment";

// An action holds an event, or an error, or neither. Neither means accepted with nothing to do, as
// for a Rate of 1.0.
MprisAction post(Event event) { return {std::move(event), {}}; }
MprisAction refuse(std::string why) { return {std::nullopt, std::move(why)}; }
MprisAction request(RemoteRequest r, int64_t value = 0, std::string trackId = {}) {
  return post(RemoteRequestEvent{r, value, std::move(trackId)});
}

// The types of the files the song search lists.
GVariant* musicTypes() {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE_STRING_ARRAY);
  // A string_view need not end in a null, which "s" requires, hence the copy. The builder copies
  // the text again, so the temporary may go.
  for (std::string_view type : musicMimeTypes())
    g_variant_builder_add(&b, "s", std::string(type).c_str());
  return g_variant_builder_end(&b);
}

}  // namespace

// Builds the Metadata map. The result is a floating reference: a builder or a D-Bus reply takes it
// over, and other callers must sink it themselves. With no known track the map holds just the
// NoTrack id.
GVariant* mprisMetadata(const PlayerSnapshot& s) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
  // GLib accepts only a well-formed object path, so a loaded song whose id is not one is shown as
  // no track.
  const bool known = s.loaded && g_variant_is_object_path(s.trackId.c_str());
  g_variant_builder_add(&b, "{sv}", "mpris:trackid",
                        g_variant_new_object_path(known ? s.trackId.c_str() : NoTrack));
  if (known) {
    // A length of 0 or less is left out, and CanSeek is then false too.
    if (s.lengthUs > 0)
      g_variant_builder_add(&b, "{sv}", "mpris:length", g_variant_new_int64(s.lengthUs));
    // D-Bus strings must be UTF-8: a name that is not becomes readable, not refused.
    auto text = [](const std::string& t) {
      // The cleaned copy is newly allocated and the variant takes it over, so nothing is freed
      // here.
      gchar* valid = g_utf8_make_valid(t.c_str(), static_cast<gssize>(t.size()));
      GVariant* v = g_variant_new_take_string(valid);
      return v;
    };
    if (!s.title.empty()) g_variant_builder_add(&b, "{sv}", "xesam:title", text(s.title));
    if (!s.artist.empty()) {
      // xesam:artist is a list of strings in MPRIS, so the one name is wrapped in an array, which
      // takes over the floating string.
      GVariant* one = text(s.artist);
      g_variant_builder_add(&b, "{sv}", "xesam:artist",
                            g_variant_new_array(G_VARIANT_TYPE_STRING, &one, 1));
    }
    if (!s.album.empty()) g_variant_builder_add(&b, "{sv}", "xesam:album", text(s.album));
    if (s.trackNumber > 0)
      g_variant_builder_add(&b, "{sv}", "xesam:trackNumber", g_variant_new_int32(s.trackNumber));
    // The conversion fails with null for a path that is not absolute, and the entry is then left
    // out. The same holds for the cover below.
    if (gchar* uri = g_filename_to_uri(s.path.c_str(), nullptr, nullptr)) {
      g_variant_builder_add(&b, "{sv}", "xesam:url", g_variant_new_take_string(uri));
    }
    if (!s.coverPath.empty())
      if (gchar* uri = g_filename_to_uri(s.coverPath.c_str(), nullptr, nullptr))
        g_variant_builder_add(&b, "{sv}", "mpris:artUrl", g_variant_new_take_string(uri));
  }
  return g_variant_builder_end(&b);
}

// Returns a floating value, or null for a name or interface it does not know, which onGetProperty
// reports as an error. Names in SignalledProperties must be answered here, because the comparison
// sinks the results without a null check.
GVariant* mprisProperty(const PlayerSnapshot& s, const std::string& interface, const std::string& n) {
  if (interface == MprisRootInterface) {
    if (n == "CanQuit" || n == "CanRaise") return g_variant_new_boolean(TRUE);
    if (n == "HasTrackList") return g_variant_new_boolean(FALSE);
    if (n == "Identity") return g_variant_new_string("KIV");
    if (n == "DesktopEntry") return g_variant_new_string("kiv");
    if (n == "SupportedUriSchemes") return g_variant_new_strv(UriSchemes, -1);
    if (n == "SupportedMimeTypes") return musicTypes();
    return nullptr;
  }
  if (interface != MprisPlayerInterface) return nullptr;
  if (n == "PlaybackStatus") return g_variant_new_string(playbackStatus(s));
  // A repeat mode outside 0 to 2 is reported as None instead of reading past the array.
  if (n == "LoopStatus")
    return g_variant_new_string(LoopNames[s.repeat >= 0 && s.repeat <= 2 ? s.repeat : 0]);
  // Equal minimum and maximum rates tell clients that the speed cannot be changed.
  if (n == "Rate" || n == "MinimumRate" || n == "MaximumRate") return g_variant_new_double(1.0);
  if (n == "Shuffle") return g_variant_new_boolean(s.shuffle);
  if (n == "Metadata") return mprisMetadata(s);
  // The program counts volume from 0 to 100 and MPRIS from 0 to 1: 55 becomes 0.55, and 120 is
  // held at 1.0.
  if (n == "Volume") return g_variant_new_double(std::clamp(s.volume, 0, 100) / 100.0);
  if (n == "Position") return g_variant_new_int64(s.loaded ? s.positionUs : 0);
  if (n == "CanGoNext") return g_variant_new_boolean(s.canGoNext);
  if (n == "CanGoPrevious") return g_variant_new_boolean(s.canGoPrevious);
  if (n == "CanPlay" || n == "CanPause") return g_variant_new_boolean(s.loaded);
  if (n == "CanSeek") return g_variant_new_boolean(s.loaded && s.lengthUs > 0);
  if (n == "CanControl") return g_variant_new_boolean(TRUE);
  return nullptr;
}

// Compares the values as the bus would show them, not the raw fields. A volume going from 100 to
// 120 is no change, since both read as 1.0, and a moving position is not reported at all.
std::vector<std::string> changedPlayerProperties(const PlayerSnapshot& before,
                                                 const PlayerSnapshot& after) {
  std::vector<std::string> changed;
  for (const char* name : SignalledProperties) {
    // Sinking makes the floating values owned, so that each unref below frees its value.
    GVariant* a = g_variant_ref_sink(mprisProperty(before, MprisPlayerInterface, name));
    GVariant* b = g_variant_ref_sink(mprisProperty(after, MprisPlayerInterface, name));
    if (!g_variant_equal(a, b)) changed.emplace_back(name);
    g_variant_unref(a);
    g_variant_unref(b);
  }
  return changed;
}

// Goes by the method name alone, as the names of the two interfaces do not overlap. Argument types
// are checked before unpacking, because g_variant_get requires a matching format.
MprisAction mprisMethodAction(const std::string& m, GVariant* p) {
  auto takes = [p](const char* type) { return p && g_variant_is_of_type(p, G_VARIANT_TYPE(type)); };
  if (m == "Raise") return post(RaiseEvent{});
  if (m == "Quit") return post(CloseEvent{});
  if (m == "PlayPause") return post(CommandEvent{Command::RemotePlayPause});
  if (m == "Next") return post(CommandEvent{Command::RemoteNext});
  if (m == "Previous") return post(CommandEvent{Command::RemotePrevious});
  if (m == "Play") return request(RemoteRequest::Play);
  if (m == "Pause" || m == "Stop") return request(RemoteRequest::Pause);
  if (m == "Seek" && takes("(x)")) {
    // Seek's offset is relative, in microseconds, and negative to go back. SetPosition's is
    // absolute and carries the track it was meant for.
    gint64 offset = 0;
    g_variant_get(p, "(x)", &offset);
    return request(RemoteRequest::Seek, offset);
  }
  if (m == "SetPosition" && takes("(ox)")) {
    const gchar* track = nullptr;
    gint64 position = 0;
    // The & borrows the string from the parameters. request copies it into the event, which can
    // therefore outlive the call.
    g_variant_get(p, "(&ox)", &track, &position);
    return request(RemoteRequest::SetPosition, position, track);
  }
  if (m == "OpenUri" && takes("(s)")) {
    const gchar* uri = nullptr;
    g_variant_get(p, "(&s)", &uri);
    // Only the form of the address is settled here. Whether it leads to a song or a folder is
    // asked in onMethodCall.
    std::string path = pathFromFileUri(uri);
    if (path.empty() || !isOpenablePath(path))
      return refuse("only file:// URIs of this machine are opened");
    return post(OpenPathEvent{path});
  }
  // A known method with the wrong argument types also ends here.
  return refuse("no such method or arguments: " + m);
}

MprisAction mprisPropertyWrite(const std::string& name, GVariant* v) {
  if (name == "Volume" && g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE)) {
    double volume = g_variant_get_double(v);
    // clamp lets NaN through, and lround has no defined result for it.
    if (std::isnan(volume)) return refuse("Volume is a number from 0 to 1");
    // Rounding matters: 0.29 * 100 is slightly below 29 in floating point, and cutting it off
    // would set 28.
    return request(RemoteRequest::Volume, std::lround(std::clamp(volume, 0.0, 1.0) * 100));
  }
  if (name == "LoopStatus" && g_variant_is_of_type(v, G_VARIANT_TYPE_STRING)) {
    const std::string loop = g_variant_get_string(v, nullptr);
    for (int mode = 0; mode < 3; ++mode)
      if (loop == LoopNames[mode]) return request(RemoteRequest::Repeat, mode);
    return refuse("LoopStatus is None, Playlist or Track");
  }
  if (name == "Shuffle" && g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN))
    return request(RemoteRequest::Shuffle, g_variant_get_boolean(v) ? 1 : 0);
  // The one rate there is may be written back, and 0 pauses; no other can be.
  if (name == "Rate" && g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE)) {
    const double rate = g_variant_get_double(v);
    if (rate == 1.0) return {};
    if (rate == 0.0) return request(RemoteRequest::Pause);
  }
  // Reached by names that cannot be written, by values of the wrong type and by rates such as 0.5.
  return refuse("the property " + name + " cannot take that value");
}

// GDBus holds a bare pointer to this object, so the registrations must end before it does.
MprisService::~MprisService() { stop(); }

// Starting a running service succeeds and keeps the offer it already has. A failed start leaves no
// offer behind and may be tried again.
bool MprisService::start(Offer offer) {
  {
    std::lock_guard hold(lock_);
    if (running_) return true;
  }
  // Set before serve, since calls can arrive as soon as the objects are registered.
  offer_ = std::move(offer);
  bool served = false;
  // The wait keeps the local variable alive while the bus thread writes to it.
  thread_.invokeAndWait([&] { served = serve(); });
  if (!served) {
    offer_ = nullptr;
    return false;
  }
  std::lock_guard hold(lock_);
  running_ = true;
  return true;
}

bool MprisService::serve() {
  // The platform settled the address before any thread began (session_bus.h).
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  // This makes a connection of its own, not GLib's shared one, so closeBus can close it without
  // cutting off other users. Errors are dropped: a null bus_ is the sign of failure.
  if (address && *address)
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  if (!bus_) return false;
  // The bus going away ends the service, never the program.
  g_dbus_connection_set_exit_on_close(bus_, FALSE);
  // closeBus leaves closing_ set, and a service started again would otherwise refuse every call.
  closing_ = false;
  triedInstanceName_ = false;
  static const GDBusInterfaceVTable vtable = {onMethodCall, onGetProperty, onSetProperty, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Introspection, nullptr);
  // Each interface is registered separately at the same path, and the ids are kept for closeBus.
  for (GDBusInterfaceInfo** i = node->interfaces; *i; ++i)
    objectIds_.push_back(
        g_dbus_connection_register_object(bus_, MprisObjectPath, *i, &vtable, this, nullptr, nullptr));
  g_dbus_node_info_unref(node);
  // The name comes last, so that a client that sees it appear finds the objects in place.
  ownName(BusName);
  return true;
}

// GDBus hands each call to this context as a source of its own, holding the
// object's handlers. So the calls stop first (the name given up, the
// connection closed), then those already handed over run, refused, while
// the objects live; only then do the objects and the connection go.
void MprisService::closeBus() {
  // FALSE keeps the iteration from blocking: it runs what is ready and stops when nothing is left.
  auto drain = [this] {
    while (g_main_context_iteration(thread_.context(), FALSE)) {
    }
  };
  // Set before the first drain, so that calls run by it are refused and offer nothing to the
  // program.
  closing_ = true;
  if (ownerId_) g_bus_unown_name(ownerId_);
  ownerId_ = 0;
  g_dbus_connection_close_sync(bus_, nullptr, nullptr);
  drain();
  for (guint id : objectIds_) g_dbus_connection_unregister_object(bus_, id);
  objectIds_.clear();
  drain();
  g_object_unref(bus_);
  // An announce that runs after this finds null and sends nothing.
  bus_ = nullptr;
  drain();
}

// A name another program (another user's KIV on a shared bus) holds leaves
// this one the instance name the MPRIS convention gives a second player.
void MprisService::ownName(const std::string& name) {
  auto lost = [](GDBusConnection*, const gchar*, gpointer data) {
    auto* self = static_cast<MprisService*>(data);
    // One fallback at most. If the instance name is lost too, the service goes on without a
    // well-known name.
    if (self->triedInstanceName_) return;
    self->triedInstanceName_ = true;
    g_bus_unown_name(self->ownerId_);
    // Process 4242 asks for org.mpris.MediaPlayer2.kiv.instance4242.
    self->ownName(std::string(BusName) + ".instance" + std::to_string(::getpid()));
  };
  // Without DO_NOT_QUEUE the bus would keep this program in line and could hand it the name later.
  ownerId_ = g_bus_own_name_on_connection(bus_, name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                          nullptr, lost, this, nullptr);
}

void MprisService::stop() {
  {
    std::lock_guard hold(lock_);
    if (!running_) return;
    // Cleared before the bus closes, so that publish queues no more announcements. A second stop
    // returns above.
    running_ = false;
  }
  // lock_ must not be held here: a property read run by the drain takes it on the bus thread, and
  // both would wait forever.
  thread_.invokeAndWait([this] { closeBus(); });
  offer_ = nullptr;
}

// May be called often. An equal snapshot is ignored, and changes that come before announce has run
// share one announcement: volumes 40, 41 and 42 can go out as a single 0.42. Without a running
// service the snapshot is still stored.
void MprisService::publish(const PlayerSnapshot& s) {
  std::lock_guard hold(lock_);
  if (s == snapshot_) return;
  snapshot_ = s;
  if (!running_ || announcePending_) return;
  announcePending_ = true;
  thread_.invoke([this] { announce(); });
}

PlayerSnapshot MprisService::snapshot() {
  std::lock_guard hold(lock_);
  return snapshot_;
}

void MprisService::announce() {
  PlayerSnapshot now;
  {
    std::lock_guard hold(lock_);
    // Cleared under the same lock that guards the copy. A publish after this queues a new
    // announce, so its change is not lost.
    announcePending_ = false;
    now = snapshot_;
  }
  if (!bus_) return;  // asked for just before the service stopped
  std::vector<std::string> changed = changedPlayerProperties(announced_, now);
  if (!changed.empty()) {
    GVariantBuilder values;
    g_variant_builder_init(&values, G_VARIANT_TYPE("a{sv}"));
    for (const std::string& name : changed)
      g_variant_builder_add(&values, "{sv}", name.c_str(),
                            mprisProperty(now, MprisPlayerInterface, name));
    // The new values travel in the signal. The null makes an empty list of properties that clients
    // would have to fetch again.
    g_dbus_connection_emit_signal(
        bus_, nullptr, MprisObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
        g_variant_new("(sa{sv}as)", MprisPlayerInterface, &values, nullptr), nullptr);
  }
  // Position is not among the signalled properties, so a jump is told by this count. Several seeks
  // before one announce give one signal with the latest position.
  if (now.seeks != announced_.seeks)
    g_dbus_connection_emit_signal(bus_, nullptr, MprisObjectPath, MprisPlayerInterface, "Seeked",
                                  g_variant_new("(x)", now.positionUs), nullptr);
  announced_ = now;
}

// Each path gives exactly one reply, which also uses up the invocation. Refusals are settled
// before the offer, so a refused call never reaches the program.
void MprisService::onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* method, GVariant* parameters,
                                GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<MprisService*>(data);
  MprisAction action = self->closing_ ? refuse(Closing) : mprisMethodAction(method, parameters);
  // A file that is not there, or no song, leaves everything as it was.
  if (const auto* open = action.event ? std::get_if<OpenPathEvent>(&*action.event) : nullptr;
      open && !isSongOrFolder(open->path))
    action = refuse(open->path + " is not a song or a folder");
  if (!action.error.empty()) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                               action.error.c_str());
    return;
  }
  // A false from offer_ means the event was not taken, and the caller is told to try again.
  if (action.event && !self->offer_(std::move(*action.event))) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.LimitsExceeded",
                                               Busy);
    return;
  }
  // Null stands for an empty result. The reply says that the request was accepted, not that the
  // player has carried it out.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Works on a copy taken under lock_, so a publish meanwhile cannot mix two states. Position is
// therefore as fresh as the last publish.
GVariant* MprisService::onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                      const gchar* interface, const gchar* name, GError** error,
                                      gpointer data) {
  GVariant* value = mprisProperty(static_cast<MprisService*>(data)->snapshot(), interface, name);
  if (!value) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
  return value;
}

// GDBus requires the error to be set whenever FALSE is returned. Success sends no
// PropertiesChanged from here: that follows once the program publishes a snapshot with the new
// value.
gboolean MprisService::onSetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* name, GVariant* value, GError** error, gpointer data) {
  auto* self = static_cast<MprisService*>(data);
  MprisAction action = self->closing_ ? refuse(Closing) : mprisPropertyWrite(name, value);
  if (!action.error.empty()) {
    g_set_error_literal(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, action.error.c_str());
    return FALSE;
  }
  if (action.event && !self->offer_(std::move(*action.event))) {
    g_set_error_literal(error, G_DBUS_ERROR, G_DBUS_ERROR_LIMITS_EXCEEDED, Busy);
    return FALSE;
  }
  return TRUE;
}

}  // namespace kiv
