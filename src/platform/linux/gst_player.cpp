// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/gst_player.h"

#include <gst/audio/streamvolume.h>
#include <gst/gst.h>
#include <gst/pbutils/missing-plugins.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/files.h"
#include "platform/linux/audio_output_watch.h"
#include "platform/linux/glib_thread.h"
#include "platform/play_state_sink.h"

namespace kiv {

namespace {

// playbin's GstPlayFlags, which no public header declares.
constexpr unsigned kFlagAudio = 0x02;
constexpr unsigned kFlagSoftVolume = 0x10;

// Messages of our own on the bus: the line between one song's messages and
// the next one's.
constexpr const char* kLoadedMessage = "kiv-loaded";
// A song playbin was never given fails in its place, in order with the rest.
constexpr const char* kRefusedMessage = "kiv-refused";
// The sink's volume changed, on whichever thread: the bus thread looks.
constexpr const char* kVolumeMessage = "kiv-volume";

std::string takeError(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// A gst-launch description as one element with ghost pads; null with the
// reason in error.
GstElement* makeBin(const std::string& description, std::string& error) {
  GError* err = nullptr;
  GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, &err);
  if (err) {
    error = takeError(err);
    if (bin) gst_object_unref(bin);
    return nullptr;
  }
  return bin;
}

// Byte paths, UTF-8 or not; null when the path cannot be one.
gchar* uriOf(const std::string& path) {
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(path, ec).string();
  return g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
}

// Opus keeps its gains in R128_TRACK_GAIN and R128_ALBUM_GAIN comments: dB
// in Q7.8 towards -23 LUFS, on top of the header's output gain the decoder
// applies. rgvolume's reference is 5 dB louder (-18 LUFS).
bool r128Gain(std::string_view comment, std::string_view key, double& db) {
  if (comment.size() <= key.size() || comment[key.size()] != '=' ||
      g_ascii_strncasecmp(comment.data(), key.data(), key.size()) != 0)
    return false;
  std::string_view value = comment.substr(key.size() + 1);
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  int q78 = 0;
  auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), q78);
  if (fault != std::errc() || end != value.data() + value.size() || q78 < -32768 || q78 > 32767)
    return false;
  db = q78 / 256.0 + 5.0;
  return true;
}

// The Opus gains as the ReplayGain tags rgvolume reads, into the tag events
// that reach it; null when the list holds none.
GstTagList* withR128Gains(const GstTagList* tags) {
  GstTagList* out = nullptr;
  guint n = gst_tag_list_get_tag_size(tags, GST_TAG_EXTENDED_COMMENT);
  for (guint i = 0; i < n; ++i) {
    const gchar* comment = nullptr;
    if (!gst_tag_list_peek_string_index(tags, GST_TAG_EXTENDED_COMMENT, i, &comment) || !comment)
      continue;
    double db = 0;
    const char* tag = r128Gain(comment, "R128_TRACK_GAIN", db)   ? GST_TAG_TRACK_GAIN
                      : r128Gain(comment, "R128_ALBUM_GAIN", db) ? GST_TAG_ALBUM_GAIN
                                                                 : nullptr;
    if (!tag) continue;
    if (!out) out = gst_tag_list_copy(tags);
    gst_tag_list_add(out, GST_TAG_MERGE_REPLACE, tag, db, nullptr);
  }
  return out;
}

GstPadProbeReturn onFilterEvent(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  if (GST_EVENT_TYPE(event) != GST_EVENT_TAG) return GST_PAD_PROBE_OK;
  GstTagList* tags = nullptr;
  gst_event_parse_tag(event, &tags);
  if (GstTagList* gains = withR128Gains(tags)) {
    GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_tag(gains);
    gst_event_unref(event);
  }
  return GST_PAD_PROBE_OK;
}

}  // namespace

struct GstPlayer::Pipeline {
  explicit Pipeline(std::string outputDescription)
      : description(std::move(outputDescription)), outputWatch([this] { outputBack(); }) {}

  GstElement* playbin = nullptr;
  GstElement* output = nullptr;  // playbin's audio sink
  std::string description;       // the output's, for the watch
  GstBus* bus = nullptr;
  GlibThread busThread;      // watches the bus
  GSource* watch = nullptr;  // the bus thread's
  std::optional<PlayStateSink> sink;
  // What the player knows of its output; only the main thread's reopen
  // makes it Ok again.
  std::atomic<AudioOutput> outputState{AudioOutput::Ok};
  AudioOutputWatch outputWatch;
  // The volume the program and the server agree on, 0..100 cubic: a change
  // from the server that differs is the server's own.
  std::atomic<int> volume{-1};
  // A sound server starts a new stream at a volume of its own, whatever it
  // was opened with: until the program's is on it, what the sink reports
  // is not the user's. The bus thread's.
  bool volumeSettled = false;
  // Bumped by every load: the bus thread skips messages until it sees this
  // generation's kLoadedMessage, so the last song's stop is not reported.
  std::atomic<uint64_t> generation{0};
  // A failed song leaves playbin half started: only NULL clears that.
  std::atomic<bool> broken{false};

  // The bus thread's own view of the current song.
  uint64_t seen = 0;
  bool fresh = false;   // loaded and not yet prerolled
  bool failed = false;  // its media error went out
  bool heard = false;   // its stream started: later starts are handed songs
  PlayerState reported = PlayerState::Stopped;
  std::string missingPlugin;

  std::mutex mutex;                // guards the rest: the main, bus and streaming threads meet here
  std::string next;                // to hand to playbin at about-to-finish
  std::deque<std::string> handed;  // handed to playbin, not heard yet
  TrackTags tags;
  double seconds = 0;  // 0 while unknown
  std::string problem;

  double refreshDuration() {
    gint64 ns = 0;
    if (!gst_element_query_duration(playbin, GST_FORMAT_TIME, &ns) || ns <= 0) return 0;
    std::lock_guard lock(mutex);
    seconds = static_cast<double>(ns) / GST_SECOND;
    return seconds;
  }

  void report(PlayerState state) {
    if (state == reported) return;
    reported = state;
    if (state == PlayerState::Buffering)
      sink->ready(tagsRead());
    else
      sink->playState(state);
  }

  TrackTags tagsRead() {
    std::lock_guard lock(mutex);
    return tags;
  }

  void onStateChanged(GstMessage* m) {
    if (GST_MESSAGE_SRC(m) != GST_OBJECT(playbin)) return;
    GstState from, to, pending;
    gst_message_parse_state_changed(m, &from, &to, &pending);
    // Only settled changes count: a stop passes through PAUSED, a start
    // through PAUSED, and a seek loses and regains the state it had.
    if (to == GST_STATE_PLAYING)
      report(PlayerState::Playing);
    else if (pending != GST_STATE_VOID_PENDING)
      return;
    else if (from == GST_STATE_PLAYING && to == GST_STATE_PAUSED)
      report(PlayerState::Paused);
    else if (from == GST_STATE_PAUSED && to == GST_STATE_READY)
      report(PlayerState::Stopped);
  }

  void onStreamStart() {
    // A short song can be read whole, and the next one handed over, before
    // its own start is heard.
    if (!heard) {
      heard = true;
      return;
    }
    std::string path;
    {
      std::lock_guard lock(mutex);
      if (handed.empty()) return;  // the same song started again
      path = std::move(handed.front());
      handed.pop_front();
      tags = TrackTags{path, {}, {}, {}};
      seconds = 0;
    }
    failed = false;
    missingPlugin.clear();
    refreshDuration();
    sink->nextSongStarted(path);
  }

  void onTags(GstMessage* m) {
    GstTagList* list = nullptr;
    gst_message_parse_tag(m, &list);
    auto take = [list](const char* tag, std::string& out) {
      const gchar* text = nullptr;
      if (gst_tag_list_peek_string_index(list, tag, 0, &text) && text) out = text;
    };
    {
      std::lock_guard lock(mutex);
      take(GST_TAG_TITLE, tags.title);
      take(GST_TAG_ARTIST, tags.artist);
      take(GST_TAG_ALBUM, tags.album);
    }
    gst_tag_list_unref(list);
  }

  void fail(const std::string& why) {
    {
      std::lock_guard lock(mutex);
      problem = why;
    }
    sink->mediaError();
  }

  // The output is not the song: a failing sink (a sound server gone, or
  // one that cannot open) is the output's error.
  bool fromOutput(GstMessage* m) const {
    GstObject* src = GST_MESSAGE_SRC(m);
    return src == GST_OBJECT(output) || gst_object_has_as_ancestor(src, GST_OBJECT(output));
  }

  void outputDown(AudioOutput state, const std::string& why) {
    if (outputState.exchange(state) != state) sink->audioOutput(state, why);
  }

  // From the watch's thread: the main thread reopens.
  void outputBack() { sink->audioOutput(AudioOutput::Ok, {}); }

  void onError(GstMessage* m) {
    if (fromOutput(m) || outputState == AudioOutput::Lost) {
      // Upstream errors follow a sink's; the song is not at fault for them.
      GError* err = nullptr;
      gst_message_parse_error(m, &err, nullptr);
      std::string text = takeError(err);
      if (fromOutput(m)) outputDown(AudioOutput::Lost, text);
      return;
    }
    if (failed) return;
    failed = true;
    broken = true;
    GError* err = nullptr;
    gst_message_parse_error(m, &err, nullptr);
    std::string text = takeError(err);
    fail(missingPlugin.empty() ? text : "missing plugin: " + missingPlugin);
  }

  int streamVolume() const {
    double cubic =
        gst_stream_volume_get_volume(GST_STREAM_VOLUME(playbin), GST_STREAM_VOLUME_FORMAT_CUBIC);
    return static_cast<int>(std::lround(std::clamp(cubic, 0.0, 1.0) * 100));
  }

  void onVolume() {
    int now = streamVolume();
    if (!volumeSettled) {
      int ours = volume.load();
      volumeSettled = ours < 0 || now == ours;
      if (!volumeSettled)
        gst_stream_volume_set_volume(GST_STREAM_VOLUME(playbin), GST_STREAM_VOLUME_FORMAT_CUBIC,
                                     ours / 100.0);
    } else if (volume.exchange(now) != now) {
      sink->volumeChanged(now);
    }
  }

  void handle(GstMessage* m) {
    if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_APPLICATION) {
      const GstStructure* s = gst_message_get_structure(m);
      if (gst_structure_has_name(s, kVolumeMessage)) {
        onVolume();
        return;
      }
      guint64 gen = 0;
      if (!gst_structure_get_uint64(s, "generation", &gen) || gen != generation.load()) return;
      if (gst_structure_has_name(s, kRefusedMessage)) {
        fail(gst_structure_get_string(s, "why"));
      } else {
        seen = gen;
        fresh = true;
        failed = false;
        heard = false;
        reported = PlayerState::Stopped;
        missingPlugin.clear();
      }
      return;
    }
    if (seen != generation.load()) return;  // the last song's, or after close
    switch (GST_MESSAGE_TYPE(m)) {
      case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(m) == GST_OBJECT(output)) onOutputState(m);
        onStateChanged(m);
        break;
      case GST_MESSAGE_ASYNC_DONE:
        // The stream is there: it takes the program's volume.
        if (!volumeSettled) onVolume();
        // The first preroll of a loaded song: where a pending seek goes.
        if (fresh) {
          fresh = false;
          refreshDuration();
          report(PlayerState::Buffering);
        }
        break;
      case GST_MESSAGE_DURATION_CHANGED: refreshDuration(); break;
      case GST_MESSAGE_STREAM_START: onStreamStart(); break;
      case GST_MESSAGE_TAG: onTags(m); break;
      case GST_MESSAGE_ELEMENT:
        if (gst_is_missing_plugin_message(m)) {
          gchar* what = gst_missing_plugin_message_get_description(m);
          missingPlugin = what ? what : "unknown";
          g_free(what);
        }
        break;
      case GST_MESSAGE_ERROR: onError(m); break;
      case GST_MESSAGE_EOS: report(PlayerState::Ended); break;
      default: break;
    }
  }

  void watchBus() {
    busThread.invokeAndWait([this] {
      watch = gst_bus_create_watch(bus);
      auto onMessage = [](GstBus*, GstMessage* m, gpointer self) -> gboolean {
        static_cast<Pipeline*>(self)->handle(m);
        return G_SOURCE_CONTINUE;
      };
      g_source_set_callback(watch, G_SOURCE_FUNC(+onMessage), this, nullptr);
      g_source_attach(watch, busThread.context());
    });
  }

  void unwatchBus() {
    busThread.invokeAndWait([this] {
      g_source_destroy(watch);
      g_source_unref(watch);
      watch = nullptr;
    });
  }

  void postOwn(GstStructure* s) {
    gst_bus_post(bus, gst_message_new_application(GST_OBJECT(playbin), s));
  }

  // From whichever thread builds the output (autoaudiosink picks its sink
  // when it opens).
  static void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer self) {
    auto& p = *static_cast<Pipeline*>(self);
    nameStreams(element);
    if (isSilentFallback(element)) p.outputDown(AudioOutput::None, "no sound server or sound card");
  }

  // From any thread: the sink's volume changes with the server's.
  static void onVolumeNotify(GObject*, GParamSpec*, gpointer self) {
    static_cast<Pipeline*>(self)->postOwn(gst_structure_new_empty(kVolumeMessage));
  }

  // An output that opens (READY to PAUSED) makes a new stream.
  void onOutputState(GstMessage* m) {
    GstState from, to;
    gst_message_parse_state_changed(m, &from, &to, nullptr);
    if (from == GST_STATE_READY && to == GST_STATE_PAUSED) volumeSettled = false;
  }

  // From a streaming thread shortly before the end: the next song joins
  // the same pipeline, so the output never stops.
  static void onAboutToFinish(GstElement* playbin, gpointer self) {
    auto& p = *static_cast<Pipeline*>(self);
    std::lock_guard lock(p.mutex);
    // A next song gone from the disk would fail in the middle of this one
    // and cut its end off: this one ends, and the program moves on.
    // So would a FIFO or a device, and worse: the file source would wait
    // on it for ever.
    if (p.next.empty() || !regularFileProblem(p.next).empty()) return;
    gchar* uri = uriOf(p.next);
    if (!uri) return;  // the path cannot be a URI: the song just ends
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
    p.handed.push_back(std::move(p.next));
    p.next.clear();
  }
};

// libav's MP3 decoder and mpg123's share a rank, and then the name picks
// libav's, whose plugin maps libavfilter and all it links (speech voices,
// SVG, video codecs): about 30 MB of a 70 MB window. mpg123's is small. A
// user's own GST_PLUGIN_FEATURE_RANK stands.
void preferMpg123ForMp3() {
  if (g_getenv("GST_PLUGIN_FEATURE_RANK")) return;
  GstRegistry* registry = gst_registry_get();
  GstPluginFeature* mpg123 = gst_registry_lookup_feature(registry, "mpg123audiodec");
  if (!mpg123) return;
  guint rank = gst_plugin_feature_get_rank(mpg123);
  if (GstPluginFeature* libav = gst_registry_lookup_feature(registry, "avdec_mp3")) {
    rank = std::max(rank, gst_plugin_feature_get_rank(libav) + 1);
    gst_object_unref(libav);
  }
  gst_plugin_feature_set_rank(mpg123, rank);
  gst_object_unref(mpg123);
}

std::string audioSinkProblem(const std::string& description) {
  GError* err = nullptr;
  if (!gst_init_check(nullptr, nullptr, &err)) return "GStreamer: " + takeError(err);
  std::string why;
  GstElement* bin = makeBin(description, why);
  if (bin) gst_object_unref(gst_object_ref_sink(bin));
  return bin ? std::string() : why;
}

GstPlayer::GstPlayer(std::string audioSink) : audioSink_(std::move(audioSink)) {}

GstPlayer::~GstPlayer() { close(); }

bool GstPlayer::open(Post post) {
  close();
  openError_.clear();
  GError* err = nullptr;
  if (!gst_init_check(nullptr, nullptr, &err)) {
    openError_ = "GStreamer: " + takeError(err);
    return false;
  }
  preferMpg123ForMp3();
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (!playbin) {
    openError_ = "GStreamer has no playbin (gstreamer1.0-plugins-base)";
    return false;
  }
  gst_object_ref_sink(playbin);
  g_object_set(playbin, "flags", kFlagAudio | kFlagSoftVolume, nullptr);
  // The client's name on a sound server, where a sink takes GLib's.
  static std::once_flag named;
  std::call_once(named, [] { g_set_application_name(kAppName); });
  std::string description = audioSink_.empty() ? kDefaultOutput : audioSink_;
  std::string why;
  GstElement* output = makeBin(description, why);
  if (!output) {
    openError_ = "cannot use the audio sink \"" + description + "\": " + why;
    gst_object_unref(playbin);
    return false;
  }
  nameStreams(output);
  g_object_set(playbin, "audio-sink", output, nullptr);
  p_ = std::make_unique<Pipeline>(description);
  p_->playbin = playbin;
  p_->output = output;
  p_->bus = gst_element_get_bus(playbin);
  p_->sink.emplace(std::move(post));
  g_signal_connect(playbin, "about-to-finish", G_CALLBACK(Pipeline::onAboutToFinish), p_.get());
  g_signal_connect(playbin, "deep-element-added", G_CALLBACK(Pipeline::onElementAdded), p_.get());
  g_signal_connect(playbin, "notify::volume", G_CALLBACK(Pipeline::onVolumeNotify), p_.get());
  p_->watchBus();
  setVolume(volume_);
  appliedReplayGain_ = 0;
  applyReplayGain();
  return true;
}

void GstPlayer::close() {
  if (!p_) return;
  ++p_->generation;
  p_->outputWatch.stop();
  p_->unwatchBus();
  gst_element_set_state(p_->playbin, GST_STATE_NULL);
  gst_object_unref(p_->bus);
  gst_object_unref(p_->playbin);
  p_.reset();
  path_.clear();
  state_ = State::Stopped;
  pendingSeek_.reset();
}

void GstPlayer::load(const std::string& path) {
  if (!p_) return;
  {
    std::lock_guard lock(p_->mutex);
    p_->next.clear();
  }
  // Without an output the song waits for it; the reopen opens it.
  if (!lost_) openSong(path);
  path_ = path;
  state_ = State::Stopped;
  pendingSeek_.reset();
  resumeAt_ = 0;
}

void GstPlayer::openSong(const std::string& path) {
  {
    std::lock_guard lock(p_->mutex);
    p_->handed.clear();
    p_->tags = TrackTags{path, {}, {}, {}};
    p_->seconds = 0;
  }
  uint64_t gen = ++p_->generation;
  if (p_->broken.exchange(false)) gst_element_set_state(p_->playbin, GST_STATE_NULL);
  // READY also lets the bus carry messages again after NULL.
  gst_element_set_state(p_->playbin, GST_STATE_READY);
  applyReplayGain();
  // Only a regular file is handed over: the file source opens what it is
  // given blocking, and a FIFO or a device under a song's name would hold
  // this thread for ever. Anything else fails when it is played.
  refusal_ = regularFileProblem(path);
  gchar* uri = refusal_.empty() ? uriOf(path) : nullptr;
  if (uri)
    g_object_set(p_->playbin, "uri", uri, nullptr);
  else if (refusal_.empty())
    refusal_ = "no URI for the path";
  g_free(uri);
  p_->postOwn(gst_structure_new(kLoadedMessage, "generation", G_TYPE_UINT64, static_cast<guint64>(gen),
                                nullptr));
}

void GstPlayer::play() {
  if (!p_ || path_.empty() || state_ == State::Playing) return;
  if (lost_) {
    state_ = State::Playing;
    return;
  }
  // A song that failed is opened afresh: its file may be back, and a new
  // failure is reported again.
  if (p_->broken || !refusal_.empty()) {
    openSong(path_);
    state_ = State::Stopped;
  }
  if (!refusal_.empty()) {
    pendingSeek_.reset();
    p_->postOwn(gst_structure_new(kRefusedMessage, "generation", G_TYPE_UINT64, p_->generation.load(),
                                  "why", G_TYPE_STRING, refusal_.c_str(), nullptr));
    return;
  }
  if (state_ == State::Stopped && pendingSeek_) {
    gst_element_set_state(p_->playbin, GST_STATE_PAUSED);
    seekNow(*pendingSeek_);
  }
  pendingSeek_.reset();
  state_ = State::Playing;
  gst_element_set_state(p_->playbin, GST_STATE_PLAYING);
}

void GstPlayer::pause() {
  if (!p_ || state_ != State::Playing) return;
  state_ = State::Paused;
  if (!lost_) gst_element_set_state(p_->playbin, GST_STATE_PAUSED);
}

void GstPlayer::stop() {
  if (!p_) return;
  state_ = State::Stopped;
  pendingSeek_.reset();
  resumeAt_ = 0;
  if (!lost_) gst_element_set_state(p_->playbin, GST_STATE_READY);
}

bool GstPlayer::seekNow(double seconds) {
  // A seek needs the pipeline prerolled, and the position reads right only
  // once the seek has prerolled again: both waits are short for files.
  constexpr GstClockTime kBound = 2 * GST_SECOND;
  gst_element_get_state(p_->playbin, nullptr, nullptr, kBound);
  bool done =
      gst_element_seek_simple(p_->playbin, GST_FORMAT_TIME,
                              static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                              static_cast<gint64>(seconds * GST_SECOND));
  gst_element_get_state(p_->playbin, nullptr, nullptr, kBound);
  return done;
}

double GstPlayer::position() {
  if (!p_) return 0;
  if (lost_) return resumeAt_;
  if (state_ == State::Stopped) return pendingSeek_.value_or(0);
  gint64 ns = 0;
  if (!gst_element_query_position(p_->playbin, GST_FORMAT_TIME, &ns) || ns < 0) return 0;
  lastPosition_ = static_cast<double>(ns) / GST_SECOND;
  return lastPosition_;
}

void GstPlayer::setPosition(double seconds) {
  if (!p_) return;
  seconds = std::max(seconds, 0.0);
  if (lost_)
    resumeAt_ = seconds;
  else if (state_ == State::Stopped)
    pendingSeek_ = seconds;
  else
    seekNow(seconds);
}

double GstPlayer::duration() {
  if (!p_) return 0;
  {
    std::lock_guard lock(p_->mutex);
    if (p_->seconds > 0 || state_ == State::Stopped) return p_->seconds;
  }
  return p_->refreshDuration();
}

void GstPlayer::setVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  // The server's own change comes back here as the program's: it is set
  // already, and setting it again would echo.
  if (p_ && p_->volume.exchange(volume_) != volume_)
    gst_stream_volume_set_volume(GST_STREAM_VOLUME(p_->playbin), GST_STREAM_VOLUME_FORMAT_CUBIC,
                                 volume_ / 100.0);
}

void GstPlayer::audioOutputChanged(AudioOutput state) {
  if (!p_) return;
  if (state != AudioOutput::Ok) {
    if (state == AudioOutput::Lost) {
      lost_ = true;
      resumeAt_ = state_ == State::Stopped ? pendingSeek_.value_or(0) : lastPosition_;
      // A sink's dead connection to the server is shared by every new
      // sink of the process while one holds it: let it go.
      gst_element_set_state(p_->playbin, GST_STATE_NULL);
    }
    p_->outputWatch.start(p_->description);
    return;
  }
  double at = lost_ ? resumeAt_ : position();
  State was = state_;
  lost_ = false;
  p_->outputState = AudioOutput::Ok;
  if (path_.empty()) return;
  // From NULL the output is built anew: autoaudiosink looks for a sink again.
  gst_element_set_state(p_->playbin, GST_STATE_NULL);
  openSong(path_);
  state_ = State::Stopped;
  pendingSeek_.reset();
  if (at > 0) pendingSeek_ = at;
  if (was == State::Playing) {
    play();
  } else if (was == State::Paused) {
    gst_element_set_state(p_->playbin, GST_STATE_PAUSED);
    if (pendingSeek_) seekNow(*pendingSeek_);
    pendingSeek_.reset();
    state_ = State::Paused;
  }
}

void GstPlayer::setNextSong(const std::string& path) {
  if (!p_) return;
  std::lock_guard lock(p_->mutex);
  p_->next = path;
}

void GstPlayer::setReplayGain(int mode) {
  replayGain_ = mode;
  // playbin takes a new filter when it next builds its output: at a load.
  if (state_ == State::Stopped) applyReplayGain();
}

void GstPlayer::applyReplayGain() {
  if (!p_ || appliedReplayGain_ == replayGain_) return;
  GstElement* filter = nullptr;
  if (replayGain_ != 0) {
    std::string why;
    // rgvolume takes float samples only.
    filter = makeBin(std::string("audioconvert ! rgvolume album-mode=") +
                         (replayGain_ == 2 ? "true" : "false") + " ! audioconvert",
                     why);
    if (!filter) {
      std::lock_guard lock(p_->mutex);
      p_->problem = "replay gain: " + why;
      return;
    }
    GstPad* in = gst_element_get_static_pad(filter, "sink");
    gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, onFilterEvent, nullptr, nullptr);
    gst_object_unref(in);
  }
  g_object_set(p_->playbin, "audio-filter", filter, nullptr);
  appliedReplayGain_ = replayGain_;
}

std::string GstPlayer::version() const {
  gchar* text = gst_version_string();
  std::string version = text ? text : "";
  g_free(text);
  return version;
}

std::string GstPlayer::error() const {
  if (!openError_.empty() || !p_) return openError_;
  std::lock_guard lock(p_->mutex);
  return p_->problem;
}

}  // namespace kiv
