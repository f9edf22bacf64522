// The one thread that talks D-Bus: a GMainContext of its own, the system and
// session buses opened on it, and a way for the main thread to hand it work.
// Everything it learns leaves as a posted event; it holds nothing of the
// program.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <thread>

namespace kiv {

class DbusThread {
 public:
  DbusThread();
  ~DbusThread();
  DbusThread(const DbusThread&) = delete;
  DbusThread& operator=(const DbusThread&) = delete;

  // Runs work on the thread, in the order given.
  void invoke(std::function<void()> work);
  // The same, and waits until it ran.
  void invokeAndWait(std::function<void()> work);
  // On the thread only: the buses, or nullptr where there is none. Each is
  // opened at the first ask.
  GDBusConnection* systemBus();
  GDBusConnection* sessionBus();

 private:
  GDBusConnection* open(GBusType type, GDBusConnection*& bus, bool& tried);

  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
  GDBusConnection* system_ = nullptr;
  GDBusConnection* session_ = nullptr;
  bool systemTried_ = false, sessionTried_ = false;
};

}  // namespace kiv
