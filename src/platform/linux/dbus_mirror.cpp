// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_mirror.h"

#include <algorithm>
#include <memory>

namespace kiv {

namespace {

// Keeps a local copy of one D-Bus service's objects and properties, filled by asynchronous calls.
// The name watch drives it: when the service appears, load clears the copy, reads everything and
// reports once the last reply is in; afterwards signals are merged as they come, and when the
// service vanishes the copy is emptied. pending_ counts the load's replies still out, and
// cancelling calls_ keeps late replies from touching a copy that has moved on. The variant readers
// turn the stored values into plain types.
void replied(GObject* bus, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reply> reply(static_cast<Reply*>(data));
  GError* error = nullptr;
  GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  // A cancelled call's owner may be gone: nothing of it is touched.
  bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error) g_error_free(error);
  if (!cancelled && *reply) (*reply)(value);
  if (value) g_variant_unref(value);
}

}  // namespace

void callLater(GDBusConnection* bus, const char* name, const char* path, const char* interface,
               const char* method, GVariant* params, const char* replyType, GCancellable* cancel,
               Reply reply) {
  // G_MAXINT turns the timeout off, so a slow service still gets its answer through. The Reply
  // moves to the heap because it outlives this function; replied takes it back and frees it, also
  // for a failed or cancelled call. A reply of another type than replyType arrives as an error, so
  // the Reply sees nullptr.
  g_dbus_connection_call(bus, name, path, interface, method, params,
                         replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NONE,
                         G_MAXINT, cancel, replied, new Reply(std::move(reply)));
}

bool variantBool(GVariant* v, bool fallback) {
  return v && g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN) ? g_variant_get_boolean(v) : fallback;
}

// Takes the 32-bit kinds and the byte, as services differ in which they send. A negative INT32
// wraps: -1 becomes 4294967295.
uint32_t variantUint(GVariant* v, uint32_t fallback) {
  if (!v) return fallback;
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32))
    return static_cast<uint32_t>(g_variant_get_int32(v));
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BYTE)) return g_variant_get_byte(v);
  return fallback;
}

double variantDouble(GVariant* v, double fallback) {
  return v && g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE) ? g_variant_get_double(v) : fallback;
}

std::string variantString(GVariant* v) {
  // The type must be checked first, as g_variant_get_string accepts only string kinds. Object
  // paths are let in here, but not in variantText.
  if (!v || !(g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) ||
              g_variant_is_of_type(v, G_VARIANT_TYPE_OBJECT_PATH)))
    return {};
  return g_variant_get_string(v, nullptr);
}

std::string variantText(GVariant* v, size_t maxBytes) {
  if (!v || !g_variant_is_of_type(v, G_VARIANT_TYPE_STRING)) return {};
  gsize size = 0;
  const gchar* text = g_variant_get_string(v, &size);
  if (size <= maxBytes) return std::string(text, size);
  // Steps back while the first byte left out is a UTF-8 continuation byte. With "abcéd" and
  // maxBytes 4, byte 4 is the second half of é, so cut drops to 3 and "abc" is returned. Reading
  // text[cut] stays in bounds because the text is longer than maxBytes.
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // inside a character
  return std::string(text, cut);
}

DbusMirror::DbusMirror(GDBusConnection* bus, std::string name, std::string managerPath,
                       std::vector<Object> fixed, Changed changed, Missing missing)
    : bus_(bus),
      name_(std::move(name)),
      managerPath_(std::move(managerPath)),
      fixed_(std::move(fixed)),
      changed_(std::move(changed)),
      missing_(std::move(missing)) {
  // Every signal of the service: the properties, and the objects coming and going.
  subscription_ =
      g_dbus_connection_signal_subscribe(bus_, name_.c_str(), nullptr, nullptr, nullptr, nullptr,
                                         G_DBUS_SIGNAL_FLAGS_NONE, signal, this, nullptr);
  // Watching starts after the signal subscription, so a change that happens while the first load
  // is under way is not missed.
  watch_ = g_bus_watch_name_on_connection(bus_, name_.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, appeared,
                                          vanished, this, nullptr);
}

DbusMirror::~DbusMirror() {
  // Both registrations carry a bare this, so they end before the copy is freed. Replies still out
  // are cancelled by the end of calls_.
  g_bus_unwatch_name(watch_);
  g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  clear();
}

void DbusMirror::appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* m = static_cast<DbusMirror*>(self);
  m->present_ = true;
  // A service seen once is no longer reported as missing when it leaves later; that is then an
  // ordinary change.
  m->reported_ = true;
  m->load();
}

void DbusMirror::vanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* m = static_cast<DbusMirror*>(self);
  // The watcher also calls this when the name has no owner at the start. In that case only
  // missing_ runs, since nothing was present and changed_ is skipped below.
  if (!m->reported_) {
    m->reported_ = true;
    m->missing_(m->name_);
  }
  bool had = m->present_;
  m->present_ = false;
  // Cancelled replies never reach loaded, so the count must be set back by hand. With present_
  // already false, the zero does not make present() true.
  m->calls_.cancel();
  m->pending_ = 0;
  m->clear();
  if (had) m->changed_();
}

void DbusMirror::signal(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                        const gchar* member, GVariant* params, gpointer self) {
  auto* m = static_cast<DbusMirror*>(self);
  // Signals before the service has appeared can be dropped: load reads the whole state anyway.
  if (!m->present_) return;
  std::string iface = interface, name = member;
  if (iface == "org.freedesktop.DBus.Properties" && name == "PropertiesChanged" &&
      g_variant_is_of_type(params, G_VARIANT_TYPE("(sa{sv}as)"))) {
    const gchar* changedInterface = nullptr;
    GVariant* dict = nullptr;
    // The & strings are borrowed from params, while @ hands out a reference of its own that must
    // be dropped below.
    g_variant_get(params, "(&s@a{sv}@as)", &changedInterface, &dict, nullptr);
    // Only what the copy follows: a known object, or a fixed one.
    bool fixed = std::any_of(m->fixed_.begin(), m->fixed_.end(), [&](const Object& o) {
      return o.path == path && o.interface == changedInterface;
    });
    // Merging creates entries that are not there yet, so an unknown object has to be kept out here
    // or objectsWith would list it. The count check also keeps operator[] from adding an empty
    // path.
    if (fixed || (m->objects_.count(path) && m->objects_[path].count(changedInterface)))
      m->mergeProperties(path, changedInterface, dict);
    g_variant_unref(dict);
    // Invalidated properties are read again.
    GVariant* invalidated = g_variant_get_child_value(params, 2);
    if (g_variant_n_children(invalidated) > 0) {
      // Passing false marks a read outside the load, which must not count down pending_.
      for (const Object& o : m->fixed_)
        if (o.path == path && o.interface == changedInterface) m->readFixed(o, false);
    }
    g_variant_unref(invalidated);
  } else if (iface == "org.freedesktop.DBus.ObjectManager" && name == "InterfacesAdded" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(oa{sa{sv}})"))) {
    const gchar* objectPath = nullptr;
    GVariant* interfaces = nullptr;
    g_variant_get(params, "(&o@a{sa{sv}})", &objectPath, &interfaces);
    m->mergeInterfaces(objectPath, interfaces);
    g_variant_unref(interfaces);
  } else if (iface == "org.freedesktop.DBus.ObjectManager" && name == "InterfacesRemoved" &&
             g_variant_is_of_type(params, G_VARIANT_TYPE("(oas)"))) {
    const gchar* objectPath = nullptr;
    GVariantIter* names = nullptr;
    g_variant_get(params, "(&oas)", &objectPath, &names);
    // The iterator stays valid in the loop because only the inner map is erased from; the object
    // itself goes after it, once no interface is left.
    auto found = m->objects_.find(objectPath);
    const gchar* gone;
    while (g_variant_iter_next(names, "&s", &gone)) {
      if (found == m->objects_.end()) continue;
      auto it = found->second.find(gone);
      if (it == found->second.end()) continue;
      // The map holds plain pointers, so the references are dropped before the entry is erased.
      for (auto& [_, value] : it->second) g_variant_unref(value);
      found->second.erase(it);
    }
    g_variant_iter_free(names);
    if (found != m->objects_.end() && found->second.empty()) m->objects_.erase(found);
  } else {
    return;
  }
  // During the first load the copy speaks once, when it is whole.
  if (m->pending_ == 0) m->changed_();
}

void DbusMirror::load() {
  clear();
  // Renewing cancels the replies of an earlier load, which would otherwise count down the new
  // pending_.
  GCancellable* cancel = calls_.renew();
  // The count is complete before the first call goes out. A manager path and one fixed object make
  // 2, two fixed objects alone also 2.
  pending_ = static_cast<int>(fixed_.size()) + (managerPath_.empty() ? 0 : 1);
  if (pending_ == 0) {
    changed_();
    return;
  }
  if (!managerPath_.empty()) {
    callLater(bus_, name_.c_str(), managerPath_.c_str(), "org.freedesktop.DBus.ObjectManager",
              "GetManagedObjects", nullptr, "(a{oa{sa{sv}}})", cancel, [this](GVariant* reply) {
                if (reply) {
                  GVariant* all = g_variant_get_child_value(reply, 0);
                  GVariantIter iter;
                  g_variant_iter_init(&iter, all);
                  const gchar* path;
                  GVariant* interfaces;
                  while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
                    mergeInterfaces(path, interfaces);
                    g_variant_unref(interfaces);
                  }
                  g_variant_unref(all);
                }
                // Counts a failed reply too: without that, one refused call would leave the copy
                // incomplete for good and changed_ would never run.
                loaded();
              });
  }
  for (const Object& o : fixed_) readFixed(o, true);
}

void DbusMirror::loaded() {
  // Reports on the last reply only, whatever order they arrive in.
  if (pending_ > 0 && --pending_ == 0) changed_();
}

void DbusMirror::readFixed(const Object& o, bool partOfLoad) {
  // The object is captured by value and the call shares calls_, so the reply is dropped once the
  // service has gone or the mirror has ended.
  callLater(bus_, name_.c_str(), o.path.c_str(), "org.freedesktop.DBus.Properties", "GetAll",
            g_variant_new("(s)", o.interface.c_str()), "(a{sv})", calls_.get(),
            [this, o, partOfLoad](GVariant* reply) {
              if (reply) {
                GVariant* dict = g_variant_get_child_value(reply, 0);
                objects_[o.path][o.interface];  // known even when it has no properties
                mergeProperties(o.path, o.interface, dict);
                g_variant_unref(dict);
              }
              if (partOfLoad)
                loaded();
              else if (pending_ == 0)
                changed_();
            });
}

void DbusMirror::mergeInterfaces(const std::string& path, GVariant* interfaces) {
  GVariantIter iter;
  g_variant_iter_init(&iter, interfaces);
  const gchar* interface;
  GVariant* dict;
  while (g_variant_iter_next(&iter, "{&s@a{sv}}", &interface, &dict)) {
    // Creates the entry even for an interface without properties, so that objectsWith finds it.
    objects_[path][interface];
    mergeProperties(path, interface, dict);
    g_variant_unref(dict);
  }
}

void DbusMirror::mergeProperties(const std::string& path, const std::string& interface, GVariant* dict) {
  // Adds and overwrites but removes nothing: properties that the dict does not mention keep their
  // values, as PropertiesChanged sends only what moved.
  auto& props = objects_[path][interface];
  GVariantIter iter;
  g_variant_iter_init(&iter, dict);
  const gchar* key;
  GVariant* value;
  while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
    // The iterator hands over a reference with each value, and the map keeps it. If the key
    // exists, emplace leaves the old value in place, so that one is released and replaced.
    auto [it, fresh] = props.emplace(key, value);
    if (!fresh) {
      g_variant_unref(it->second);
      it->second = value;
    }
  }
}

// Releases the values before the maps go, as the maps would drop only the pointers.
void DbusMirror::clear() {
  for (auto& [_, interfaces] : objects_)
    for (auto& [__, props] : interfaces)
      for (auto& [___, value] : props) g_variant_unref(value);
  objects_.clear();
}

GVariant* DbusMirror::property(const std::string& path, const std::string& interface,
                               const char* name) const {
  // Uses find at each level so that asking for something absent does not create it. The value
  // returned stays owned by the map and may be freed by the next merge or clear, so it must not be
  // kept.
  auto o = objects_.find(path);
  if (o == objects_.end()) return nullptr;
  auto i = o->second.find(interface);
  if (i == o->second.end()) return nullptr;
  auto p = i->second.find(name);
  return p == i->second.end() ? nullptr : p->second;
}

std::vector<std::string> DbusMirror::objectsWith(const std::string& interface) const {
  std::vector<std::string> paths;
  for (const auto& [path, interfaces] : objects_)
    if (interfaces.count(interface)) paths.push_back(path);
  return paths;
}

}  // namespace kiv
