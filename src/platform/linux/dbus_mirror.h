// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of one D-Bus service's properties, kept on the D-Bus thread: the
// objects an ObjectManager lists, or fixed objects, read whole when the
// service appears and followed by PropertiesChanged and InterfacesAdded /
// Removed. A service that is missing, or goes, leaves the copy empty. Every
// change calls back, so the owner recomputes what it derives and posts what
// moved.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kiv {

// The reply of an asynchronous call (borrowed), or nullptr when it failed.
using Reply = std::function<void(GVariant* reply)>;
// A method call on the D-Bus thread that waits for nothing: the reply comes
// back on the thread whenever the service gives it, however late, and never
// once `cancel` (may be nullptr) was cancelled. An empty Reply ignores it.
void callLater(GDBusConnection* bus, const char* name, const char* path, const char* interface,
               const char* method, GVariant* params, const char* replyType, GCancellable* cancel,
               Reply reply);

// A GCancellable for the calls of one owner: renewed cancels what the last
// one had under way, and so does its end.
class PendingCalls {
 public:
  PendingCalls() = default;
  ~PendingCalls() { cancel(); }
  PendingCalls(const PendingCalls&) = delete;
  PendingCalls& operator=(const PendingCalls&) = delete;
  GCancellable* renew() {
    cancel();
    return cancellable_ = g_cancellable_new();
  }
  GCancellable* get() { return cancellable_ ? cancellable_ : renew(); }
  void cancel() {
    if (!cancellable_) return;
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    cancellable_ = nullptr;
  }

 private:
  GCancellable* cancellable_ = nullptr;
};

class DbusMirror {
 public:
  struct Object {
    std::string path, interface;
  };
  using Changed = std::function<void()>;
  // A service that is not there when watching starts is reported once.
  using Missing = std::function<void(const std::string& name)>;

  // managerPath empty: only the fixed objects.
  DbusMirror(GDBusConnection* bus, std::string name, std::string managerPath, std::vector<Object> fixed,
             Changed changed, Missing missing);
  ~DbusMirror();
  DbusMirror(const DbusMirror&) = delete;
  DbusMirror& operator=(const DbusMirror&) = delete;

  // There, and read whole: until then the copy is not complete.
  bool present() const { return present_ && pending_ == 0; }
  // Borrowed; nullptr when absent.
  GVariant* property(const std::string& path, const std::string& interface, const char* name) const;
  // The objects that carry an interface, in path order.
  std::vector<std::string> objectsWith(const std::string& interface) const;

 private:
  static void appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void vanished(GDBusConnection*, const gchar*, gpointer self);
  static void signal(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                     const gchar* member, GVariant* params, gpointer self);
  void load();
  void readFixed(const Object& object, bool partOfLoad);
  void loaded();
  void mergeInterfaces(const std::string& path, GVariant* interfaces);  // a{sa{sv}}
  void mergeProperties(const std::string& path, const std::string& interface, GVariant* dict);
  void clear();

  GDBusConnection* bus_;
  std::string name_, managerPath_;
  std::vector<Object> fixed_;
  Changed changed_;
  Missing missing_;
  guint watch_ = 0, subscription_ = 0;
  bool present_ = false, reported_ = false;
  int pending_ = 0;  // reads of the first load still to come back
  PendingCalls calls_;
  // path -> interface -> property -> value (owned)
  std::map<std::string, std::map<std::string, std::map<std::string, GVariant*>>> objects_;
};

// One GVariant reference, dropped at scope end.
struct VariantRef {
  GVariant* v = nullptr;
  explicit VariantRef(GVariant* value) : v(value) {}
  ~VariantRef() {
    if (v) g_variant_unref(v);
  }
  VariantRef(const VariantRef&) = delete;
  VariantRef& operator=(const VariantRef&) = delete;
  explicit operator bool() const { return v != nullptr; }
};

// Readers that give the fallback for a missing value or another type.
bool variantBool(GVariant* v, bool fallback);
uint32_t variantUint(GVariant* v, uint32_t fallback);
double variantDouble(GVariant* v, double fallback);
std::string variantString(GVariant* v);
// The same, cut to at most maxBytes without splitting a character: a
// service's text is held to what can be shown before it goes anywhere.
std::string variantText(GVariant* v, size_t maxBytes);

}  // namespace kiv
