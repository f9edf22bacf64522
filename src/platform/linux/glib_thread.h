// SPDX-License-Identifier: GPL-3.0-or-later
// A thread that runs a GMainContext of its own: every piece of GLib work
// (the D-Bus clients and the MPRIS service, the GStreamer bus watch) runs
// on one of these, never on the main thread. What it learns leaves as a
// posted event; it holds nothing of the program.
//
// The platform runs two: one for D-Bus, which all the phone's services and
// MPRIS share (their calls are asynchronous, so a hung peer stalls none of
// them), and one per open player for its bus. The player's is apart on
// purpose: the player lives without D-Bus (the headless platform, its
// tests) and opens and closes on its own, and what D-Bus does at its few
// waiting steps (a bus connecting at the first ask, MPRIS connecting and
// closing) never holds up a song's state.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <thread>

namespace kiv {

class GlibThread {
 public:
  GlibThread();
  ~GlibThread();
  GlibThread(const GlibThread&) = delete;
  GlibThread& operator=(const GlibThread&) = delete;

  // Runs work on the thread, in the order given.
  void invoke(std::function<void()> work);
  // The same, and waits until it ran.
  void invokeAndWait(std::function<void()> work);
  // Where sources that are to run on the thread are attached; on the
  // thread it is also the thread-default context.
  GMainContext* context() const { return context_; }
  // On the thread only: the shared buses, or nullptr where there is none.
  // Each is opened at the first ask.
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
