// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/audio_output_watch.h"

#include <algorithm>
#include <cstring>

namespace kiv {

namespace {

// The first try comes soon after the loss (a restarting server is back
// within a second); later ones back off to this.
constexpr unsigned kFirstDelayMs = 250;
constexpr unsigned kLongestDelayMs = 3000;

// The desktop entry's id and icon, so the server's policy (a phone's
// ducking for calls) and its volume controls know the stream.
constexpr const char* kDesktopId = "kiv";

bool hasProperty(GstElement* element, const char* name) {
  return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

// autoaudiosink's own fake sink: the stand-in while it is closed, or what
// it settled for when it opened.
bool isAutoFake(GstElement* element) {
  GstObject* parent = GST_OBJECT_PARENT(element);
  GstElementFactory* factory = gst_element_get_factory(element);
  return parent && std::strcmp(G_OBJECT_TYPE_NAME(parent), "GstAutoAudioSink") == 0 && factory &&
         g_str_has_prefix(GST_OBJECT_NAME(factory), "fake");
}

// Runs fn on element and, for a bin, on everything inside it, until fn
// returns true; whether it did.
template <typename Fn>
bool anyIn(GstElement* element, Fn fn) {
  if (fn(element)) return true;
  if (!GST_IS_BIN(element)) return false;
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(element));
  GValue item = G_VALUE_INIT;
  bool found = false;
  while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    found = fn(GST_ELEMENT(g_value_get_object(&item)));
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  return found;
}

void nameStream(GstElement* element) {
  if (!hasProperty(element, "stream-properties")) return;
  GstElementFactory* factory = gst_element_get_factory(element);
  // PipeWire spells the icon's key its own way.
  const char* iconKey = factory && std::strcmp(GST_OBJECT_NAME(factory), "pipewiresink") == 0
                            ? "application.icon-name"
                            : "application.icon_name";
  GstStructure* props = gst_structure_new(
      "props", "media.role", G_TYPE_STRING, "music", "application.name", G_TYPE_STRING, kAppName,
      "application.id", G_TYPE_STRING, kDesktopId, iconKey, G_TYPE_STRING, kDesktopId, nullptr);
  g_object_set(element, "stream-properties", props, nullptr);
  gst_structure_free(props);
  if (hasProperty(element, "client-name")) g_object_set(element, "client-name", kAppName, nullptr);
  // PipeWire's client names itself after the program's file otherwise.
  if (hasProperty(element, "client-properties")) {
    GstStructure* client =
        gst_structure_new("props", "application.name", G_TYPE_STRING, kAppName, nullptr);
    g_object_set(element, "client-properties", client, nullptr);
    gst_structure_free(client);
  }
}

}  // namespace

bool isSilentFallback(GstElement* element) {
  // The stand-in it puts back as it closes is none.
  return isAutoFake(element) && GST_STATE_NEXT(GST_OBJECT_PARENT(element)) != GST_STATE_NULL;
}

void nameStreams(GstElement* element) {
  anyIn(element, [](GstElement* e) {
    nameStream(e);
    return false;
  });
}

bool outputOpens(const std::string& description, std::string& why) {
  GError* err = nullptr;
  GstElement* output = gst_parse_bin_from_description(description.c_str(), TRUE, &err);
  if (err) {
    why = err->message;
    g_clear_error(&err);
    if (output) gst_object_unref(output);
    return false;
  }
  gst_object_ref_sink(output);
  // A sink connects to its server as it gets READY and opens its device or
  // file as it starts to PAUSED, where it then waits for data.
  bool opens = gst_element_set_state(output, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
  if (!opens)
    why = "the output does not open";
  else if (anyIn(output, isAutoFake)) {
    why = "no sound server or sound card";
    opens = false;
  }
  gst_element_set_state(output, GST_STATE_NULL);
  gst_object_unref(output);
  return opens;
}

AudioOutputWatch::~AudioOutputWatch() { stop(); }

void AudioOutputWatch::start(const std::string& description) {
  std::lock_guard lock(mutex_);
  if (!thread_) thread_.emplace();
  thread_->invoke([this, description] {
    if (timer_) return;
    description_ = description;
    delayMs_ = kFirstDelayMs;
    schedule();
    watchServerFolders();
  });
}

void AudioOutputWatch::stop() {
  std::lock_guard lock(mutex_);
  if (!thread_) return;
  thread_->invokeAndWait([this] {
    cancelTry();
    unwatchServerFolders();
  });
}

void AudioOutputWatch::cancelTry() {
  if (!timer_) return;
  g_source_destroy(timer_);
  g_source_unref(timer_);
  timer_ = nullptr;
}

// PipeWire's and PulseAudio's sockets: a server that starts makes one, and
// the next try comes soon instead of at the end of a long delay.
void AudioOutputWatch::watchServerFolders() {
  if (!monitors_.empty()) return;
  const std::string runtime = g_get_user_runtime_dir();
  for (const std::string& folder : {runtime, runtime + "/pulse"}) {
    GFile* file = g_file_new_for_path(folder.c_str());
    GFileMonitor* monitor = g_file_monitor_directory(file, G_FILE_MONITOR_NONE, nullptr, nullptr);
    g_object_unref(file);
    if (!monitor) continue;
    g_signal_connect(monitor, "changed", G_CALLBACK(onFolderChanged), this);
    monitors_.push_back(monitor);
  }
}

void AudioOutputWatch::unwatchServerFolders() {
  for (GFileMonitor* monitor : monitors_) {
    g_signal_handlers_disconnect_by_data(monitor, this);
    g_file_monitor_cancel(monitor);
    g_object_unref(monitor);
  }
  monitors_.clear();
}

void AudioOutputWatch::onFolderChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event,
                                       gpointer self) {
  auto& watch = *static_cast<AudioOutputWatch*>(self);
  if (event != G_FILE_MONITOR_EVENT_CREATED || !watch.timer_) return;
  watch.cancelTry();
  watch.delayMs_ = kFirstDelayMs;
  watch.schedule();
}

void AudioOutputWatch::schedule() {
  timer_ = g_timeout_source_new(delayMs_);
  auto onTimer = [](gpointer self) -> gboolean {
    static_cast<AudioOutputWatch*>(self)->tryOnce();
    return G_SOURCE_REMOVE;
  };
  g_source_set_callback(timer_, onTimer, this, nullptr);
  g_source_attach(timer_, thread_->context());
}

void AudioOutputWatch::tryOnce() {
  g_source_unref(timer_);
  timer_ = nullptr;
  std::string why;
  if (outputOpens(description_, why)) {
    unwatchServerFolders();
    back_();
    return;
  }
  delayMs_ = std::min(delayMs_ * 2, kLongestDelayMs);
  schedule();
}

}  // namespace kiv
