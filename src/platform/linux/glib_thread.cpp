// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/glib_thread.h"

#include <future>

namespace kiv {

namespace {

gboolean runWork(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

// GLib calls this once the work has run, or when its source is destroyed without running.
void freeWork(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

GlibThread::GlibThread() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  // Started in the body, once the members declared after thread_ have their initial values.
  thread_ = std::thread([this] {
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    // Subscriptions and watches end with the work that made them; the
    // buses close last.
    if (system_) g_object_unref(system_);
    if (session_) g_object_unref(session_);
    // Runs what is still ready without blocking, so callbacks left by the released buses are not
    // dropped.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
  });
}

GlibThread::~GlibThread() {
  // Quitting from inside the loop cannot come before g_main_loop_run, which would lose it; work
  // queued earlier runs first.
  invoke([this] { g_main_loop_quit(loop_); });
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

// Called on the thread itself, work runs at once instead of being queued, so invokeAndWait does
// not deadlock there.
void GlibThread::invoke(std::function<void()> work) {
  g_main_context_invoke_full(context_, G_PRIORITY_DEFAULT, runWork,
                             new std::function<void()>(std::move(work)), freeWork);
}

void GlibThread::invokeAndWait(std::function<void()> work) {
  std::promise<void> done;
  invoke([&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

GDBusConnection* GlibThread::open(GBusType type, GDBusConnection*& bus, bool& tried) {
  if (!tried) {
    // Set before connecting, so a failure is remembered and later asks return nullptr without
    // another blocking attempt.
    tried = true;
    bus = g_bus_get_sync(type, nullptr, nullptr);
    // GLib's shared bus connections otherwise end the process when the bus closes them.
    if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
  }
  return bus;
}

GDBusConnection* GlibThread::systemBus() { return open(G_BUS_TYPE_SYSTEM, system_, systemTried_); }
GDBusConnection* GlibThread::sessionBus() { return open(G_BUS_TYPE_SESSION, session_, sessionTried_); }

}  // namespace kiv
