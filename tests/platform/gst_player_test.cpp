// SPDX-License-Identifier: GPL-3.0-or-later
// Real GStreamer decoding the small files of tests/data/media into
// "fakesink sync=true" (real time, no sound card) or a raw file. Every wait
// is for the player's next event, with a bound of some seconds.
#include "platform/linux/gst_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/play_state_sink.h"
#include "platform/window_message.h"
#include "support/temp_dir.h"

// Leaks of the libraries, not ours, for the leak checker of the sanitizer
// build: GLib's first quark table, made by its constructor and left behind
// on purpose once GStreamer's quarks outgrow it, and libav's packet side
// data behind its MP3 decoder.
// Their stacks show only with the slow unwinder.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:_dl_init\nleak:av_packet_add_side_data\n";
}
extern "C" __attribute__((used)) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}

namespace kiv {
// Readable failures: the play state's number, or the next song's path.
void PrintTo(const PlayerEvent& e, std::ostream* os) { *os << "state " << playStateNumber(e.state); }
void PrintTo(const NextSongStartedEvent& e, std::ostream* os) { *os << "next song " << e.path; }
void PrintTo(const AudioOutputEvent& e, std::ostream* os) {
  *os << "audio output " << static_cast<int>(e.state) << " " << e.why;
}
}  // namespace kiv

using namespace kiv;
using kiv::test::TempDir;

namespace {

std::string media(const std::string& name) { return std::string(KIV_TEST_DATA) + "/media/" + name; }
// A second of tone each, with ReplayGain tags of -10 dB (track) and -20 dB
// (album): tests/data/songs/make-songs.sh.
std::string song(const std::string& name) { return std::string(KIV_TEST_SONGS) + "/" + name; }
const char* const kNewFormats[] = {"song.flac", "song.ogg", "song.oga",
                                   "song.opus", "aac.m4a",  "alac.m4a"};

Event ev(PlayerState s) { return PlayerEvent{s}; }
using enum PlayerState;

// What the player posted, in order, for the test thread to wait on. The
// tags a ready event carries are kept aside, so states compare alone.
class Received {
 public:
  Post post() {
    return [this](Event e) {
      {
        std::lock_guard lock(mutex_);
        if (auto* player = std::get_if<PlayerEvent>(&e); player && player->state == Buffering)
          readyTags_ = std::exchange(player->tags, std::nullopt);
        events_.push_back(std::move(e));
      }
      changed_.notify_all();
    };
  }
  // The next n events; fewer when they do not come within the bound.
  std::vector<Event> next(size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(8), [&] { return events_.size() >= n; });
    n = std::min(n, events_.size());
    std::vector<Event> out(events_.begin(), events_.begin() + static_cast<long>(n));
    events_.erase(events_.begin(), events_.begin() + static_cast<long>(n));
    return out;
  }
  // Those of the last ready event.
  std::optional<TrackTags> readyTags() {
    std::lock_guard lock(mutex_);
    return readyTags_;
  }

 private:
  std::optional<TrackTags> readyTags_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Event> events_;
};

struct Player {
  Received got;
  GstPlayer player;
  explicit Player(const std::string& sink = "fakesink sync=true") : player(sink) {
    EXPECT_TRUE(player.open(got.post())) << player.error();
  }
  void start(const std::string& path) {
    player.load(path);
    player.play();
  }
};

const std::vector<Event> kStarted{ev(Buffering), ev(Playing)};
const std::vector<Event> kEnded{ev(Ended)};
const std::vector<Event> kStartToEnd{ev(Buffering), ev(Playing), ev(Ended)};

// Raw 16-bit stereo at 44.1 kHz into a file: the output can be measured.
// As fast as it decodes, or in real time like a sound card.
std::string rawFileSink(const std::string& file, bool realTime = false) {
  return "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
         "filesink sync=" +
         std::string(realTime ? "true" : "false") + " location=" + file;
}
constexpr double kRawBytesPerSecond = 44100 * 4;

// The longest run of samples near silence inside the output, in seconds:
// a gap between songs, or padding a decoder failed to cut.
double longestQuiet(const std::string& raw) {
  size_t run = 0, longest = 0;
  for (size_t i = 0; i + 2 <= raw.size(); i += 2) {
    int16_t s;
    std::memcpy(&s, raw.data() + i, 2);
    run = std::abs(s) < 64 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return static_cast<double>(longest) / 2 / 44100;
}

double rms(const std::string& raw) {
  size_t n = raw.size() / 2;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    int16_t s;
    std::memcpy(&s, raw.data() + 2 * i, 2);
    sum += static_cast<double>(s) * s;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

}  // namespace

TEST(GstPlayer, PlaysPausesSeeksAndEndsWithTheSimulatedPlayersEvents) {
  Player p;
  p.start(media("v23_utf16_cover.mp3"));  // 1.3 s
  EXPECT_EQ(p.got.next(2), kStarted);
  EXPECT_EQ(p.got.readyTags(), (TrackTags{media("v23_utf16_cover.mp3"), "Café ☕ 𝄞", "Ärtist", "Albüm"}));
  EXPECT_NEAR(p.player.duration(), 1.3, 0.05);
  p.player.pause();
  EXPECT_EQ(p.got.next(1), (std::vector<Event>{ev(Paused)}));
  p.player.setPosition(1.0);
  EXPECT_NEAR(p.player.position(), 1.0, 0.01);
  p.player.play();
  EXPECT_EQ(p.got.next(2), (std::vector<Event>{ev(Playing), ev(Ended)}));
  EXPECT_NEAR(p.player.position(), 1.3, 0.05);
}

TEST(GstPlayer, StopsAndPlaysAgainFromTheStartOrFromASeekMadeWhileStopped) {
  Player p;
  p.start(media("pcm16.wav"));  // 0.7 s
  EXPECT_EQ(p.got.next(2), kStarted);
  p.player.stop();
  EXPECT_EQ(p.got.next(1), (std::vector<Event>{ev(Stopped)}));
  EXPECT_EQ(p.player.position(), 0);
  p.player.setPosition(0.5);
  EXPECT_EQ(p.player.position(), 0.5);
  p.player.play();
  // Not a fresh load: no preroll moment, and the song goes on from 0.5 s.
  EXPECT_EQ(p.got.next(1), (std::vector<Event>{ev(Playing)}));
  EXPECT_GE(p.player.position(), 0.5);
  EXPECT_EQ(p.got.next(1), kEnded);
}

TEST(GstPlayer, AnotherLoadReportsNothingOfTheSongItReplaces) {
  Player p;
  p.start(media("cbr128.mp3"));
  EXPECT_EQ(p.got.next(2), kStarted);
  p.player.setNextSong(media("pcm16.wav"));
  p.start(media("pcm16.wav"));  // no stop, no end and no next song of cbr128.mp3
  EXPECT_EQ(p.got.next(3), kStartToEnd);
}

struct SongCase {
  const char* name;
  std::string (*make)(const TempDir& dir);  // the song's path
  bool playable;
  double seconds;  // known once it has played
};

class GstPlayerSongs : public testing::TestWithParam<SongCase> {};

TEST_P(GstPlayerSongs, PlayToTheEndOrAreOneMediaError) {
  TempDir dir;
  Player p;
  p.start(GetParam().make(dir));
  if (GetParam().playable) {
    EXPECT_EQ(p.got.next(2), kStarted);
    EXPECT_EQ(p.got.next(1), kEnded);
    EXPECT_NEAR(p.player.duration(), GetParam().seconds, 0.03);
  } else {
    EXPECT_EQ(p.got.next(1), kEnded);
    EXPECT_NE(p.player.error(), "");
  }
  // The next song plays, and nothing of this one arrives among its events.
  p.start(media("pcm16.wav"));
  if (GetParam().playable)
    EXPECT_EQ(p.got.next(3), kStartToEnd);
  else
    EXPECT_EQ(p.got.next(3), (std::vector<Event>{ev(Buffering), ev(Playing), ev(Ended)}));
}

std::string copyAs(const TempDir& dir, const char* from, const std::string& name) {
  std::filesystem::copy_file(media(from), dir / name);
  return dir / name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GstPlayerSongs,
    testing::Values(SongCase{"mp2", [](const TempDir&) { return media("layer2.mp2"); }, true, 1.3},
                    SongCase{"wav", [](const TempDir&) { return media("pcm16.wav"); }, true, 0.7},
                    SongCase{"wma", [](const TempDir&) { return media("wmav2.wma"); }, true, 1.02},
                    SongCase{"flac", [](const TempDir&) { return song("song.flac"); }, true, 1.0},
                    SongCase{"vorbis", [](const TempDir&) { return song("song.ogg"); }, true, 1.0},
                    SongCase{"flac_in_ogg", [](const TempDir&) { return song("song.oga"); }, true, 1.0},
                    SongCase{"opus", [](const TempDir&) { return song("song.opus"); }, true, 1.0},
                    SongCase{"aac", [](const TempDir&) { return song("aac.m4a"); }, true, 1.0},
                    SongCase{"alac", [](const TempDir&) { return song("alac.m4a"); }, true, 1.0},
                    SongCase{"latin1_name",
                             [](const TempDir& d) { return copyAs(d, "cbr128.mp3", "caf\xe9.mp3"); },
                             true, 1.3},
                    SongCase{"random_bytes",
                             [](const TempDir& d) {
                               std::string bytes(20000, '\0');
                               for (size_t i = 0; i < bytes.size(); ++i)
                                 bytes[i] = static_cast<char>((i * 7919) >> 3);
                               kiv::test::writeFile(d / "damaged.mp3", bytes);
                               return d / "damaged.mp3";
                             },
                             false, 0},
                    SongCase{"truncated",
                             [](const TempDir& d) {
                               kiv::test::writeFile(
                                   d / "cut.mp3",
                                   kiv::test::readFile(media("cbr128.mp3")).substr(0, 300));
                               return d / "cut.mp3";
                             },
                             false, 0},
                    SongCase{"vanished", [](const TempDir& d) { return d / "gone.mp3"; }, false, 0}),
    [](const testing::TestParamInfo<SongCase>& info) { return std::string(info.param.name); });

// One EBML element: its id, a size of one or two bytes, the payload.
std::string ebml(const std::string& id, const std::string& payload) {
  size_t n = payload.size();
  std::string size = n < 127
                         ? std::string(1, static_cast<char>(0x80 | n))
                         : std::string{static_cast<char>(0x40 | (n >> 8)), static_cast<char>(n & 0xff)};
  return id + size + payload;
}

TEST(GstPlayer, AMissingPluginIsAMediaErrorThatNamesIt) {
  TempDir dir;
  // A Matroska file whose one audio track has a codec id nobody knows: the
  // container is demuxed, and no decoder can exist on any machine.
  std::string track = ebml("\xd7", "\x01") + ebml("\x83", "\x02") + ebml("\x86", "A_KIV_NOSUCH_CODEC") +
                      ebml("\xe1", ebml("\xb5", std::string("\x45\xfa\0\0", 4)) + ebml("\x9f", "\x01"));
  std::string block = ebml("\xe7", std::string(1, '\0')) +
                      ebml("\xa3", std::string("\x81\0\0\x80", 4) + std::string(16, '\0'));
  kiv::test::writeFile(dir / "song.mka",
                       ebml("\x1a\x45\xdf\xa3", ebml("\x42\x82", "matroska")) +
                           ebml("\x18\x53\x80\x67", ebml("\x16\x54\xae\x6b", ebml("\xae", track)) +
                                                        ebml("\x1f\x43\xb6\x75", block)));
  Player p;
  p.start(dir / "song.mka");
  EXPECT_EQ(p.got.next(1), kEnded);
  EXPECT_EQ(p.player.error(), "missing plugin: audio/x-unknown decoder");
}

// A FIFO named like a song, and whether anything ever waited to read it:
// a reader blocked in open() lets a writer open without waiting, and is then
// let go with an empty pipe. A look that opens it without waiting and closes
// it at once (the player's own check) may also let the writer in: only a
// reader still there a while later counts.
class WatchedFifo {
 public:
  explicit WatchedFifo(const std::string& path) : path_(path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    watcher_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      while (!done_) {
        int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          stop_.wait_for(lock, std::chrono::milliseconds(200));
          pollfd p{fd, POLLOUT, 0};
          if (::poll(&p, 1, 0) == 1 && !(p.revents & POLLERR)) readerWaited_ = true;
          ::close(fd);
        }
        stop_.wait_for(lock, std::chrono::milliseconds(20));
      }
    });
  }
  ~WatchedFifo() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    stop_.notify_all();
    watcher_.join();
  }
  bool readerWaited() {
    std::lock_guard lock(mutex_);
    return readerWaited_;
  }

 private:
  std::string path_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool done_ = false, readerWaited_ = false;
  std::thread watcher_;
};

TEST(GstPlayer, AFifoUnderASongsNameIsAMediaErrorThatNothingWaitsOn) {
  for (bool next : {false, true}) {
    SCOPED_TRACE(next ? "as the next song" : "loaded");
    TempDir dir;
    WatchedFifo fifo(dir / "x.mp3");
    Player p;
    if (next) {
      // Not handed over: the song before it just ends.
      p.start(media("pcm16.wav"));
      p.player.setNextSong(dir / "x.mp3");
      EXPECT_EQ(p.got.next(3), (std::vector<Event>{ev(Buffering), ev(Playing), ev(Ended)}));
    } else {
      p.start(dir / "x.mp3");
      EXPECT_EQ(p.got.next(1), kEnded);
      p.player.play();  // a song that failed is opened afresh
      EXPECT_EQ(p.got.next(1), kEnded);
    }
    EXPECT_FALSE(fifo.readerWaited());
  }
}

TEST(GstPlayer, TheNextSongFollowsWithoutAGapWhereStopAndLoadStartsTheOutputAgain) {
  const std::string song = media("pcm16.wav");  // 0.7 s
  for (bool gapless : {true, false}) {
    SCOPED_TRACE(gapless ? "gapless" : "stop and load");
    TempDir dir;
    Player p(rawFileSink(dir / "out.raw", true));
    p.start(song);
    if (gapless) p.player.setNextSong(song);
    EXPECT_EQ(p.got.next(2), kStarted);
    if (gapless) {
      EXPECT_EQ(p.got.next(2), (std::vector<Event>{NextSongStartedEvent{song}, ev(Ended)}));
    } else {
      EXPECT_EQ(p.got.next(1), kEnded);
      p.start(song);
      EXPECT_EQ(p.got.next(3), kStartToEnd);
    }
    p.player.close();
    double seconds =
        static_cast<double>(kiv::test::readFile(dir / "out.raw").size()) / kRawBytesPerSecond;
    EXPECT_NEAR(seconds, gapless ? 1.4 : 0.7, 0.005);
  }
}

TEST(GstPlayer, SongsOfEveryFormatFollowOneAnotherInOneStream) {
  const std::pair<const char*, const char*> pairs[] = {{"song.flac", "song.opus"},
                                                       {"song.opus", "aac.m4a"},
                                                       {"song.ogg", "alac.m4a"},
                                                       {"aac.m4a", "song.oga"}};
  for (auto [first, second] : pairs) {
    SCOPED_TRACE(std::string(first) + " then " + second);
    TempDir dir;
    Player p(rawFileSink(dir / "out.raw"));
    p.start(song(first));
    p.player.setNextSong(song(second));
    // Into a file the songs go as fast as they decode: on a loaded machine
    // the second can start before "playing" of the first is told.
    std::vector<Event> got = p.got.next(4);
    ASSERT_EQ(got.size(), 4u);
    if (got[1] != ev(Playing)) std::swap(got[1], got[2]);
    EXPECT_EQ(got, (std::vector<Event>{ev(Buffering), ev(Playing), NextSongStartedEvent{song(second)},
                                       ev(Ended)}));
    p.player.close();
    std::string raw = kiv::test::readFile(dir / "out.raw");
    EXPECT_NEAR(static_cast<double>(raw.size()) / kRawBytesPerSecond, 2.0, 0.005);
    EXPECT_LT(longestQuiet(raw), 0.002);
  }
}

// A resumed song is sought before it is heard (resumed paused) or, as the
// program does once a playing song has prerolled, paused, sought and played
// at once: either way it goes on from the place in the song.
TEST(GstPlayer, EveryFormatGoesOnFromAPlaceSoughtWhileStoppedOrJustStarted) {
  for (const char* name : kNewFormats) {
    for (bool started : {false, true}) {
      SCOPED_TRACE(std::string(name) + (started ? " just started" : " stopped"));
      TempDir dir;
      Player p(rawFileSink(dir / "out.raw", true));
      p.player.load(song(name));
      if (started) {
        p.player.play();
        EXPECT_EQ(p.got.next(1), (std::vector<Event>{ev(Buffering)}));
        p.player.pause();
      }
      p.player.setPosition(0.7);
      EXPECT_NEAR(p.player.position(), 0.7, 0.01);
      p.player.play();
      // Whether "playing" and "paused" came between is the pipeline's timing.
      std::vector<Event> got;
      while (got.empty() || got.back() != ev(Ended)) {
        std::vector<Event> one = p.got.next(1);
        if (one.empty()) break;
        got.push_back(one.front());
      }
      EXPECT_EQ(got.back(), ev(Ended));
      p.player.close();
      // The seek's flush starts the file sink's file again: it holds what
      // followed the place.
      EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(dir / "out.raw")) / kRawBytesPerSecond,
                  0.3, 0.005);
    }
  }
}

TEST(GstPlayer, EveryFormatsOwnReplayGainTagsScaleItsOutput) {
  for (const char* name : kNewFormats) {
    SCOPED_TRACE(name);
    double loudness[3];
    for (int mode = 0; mode < 3; ++mode) {
      TempDir dir;
      Player p(rawFileSink(dir / "out.raw"));
      p.player.setReplayGain(mode);
      p.start(song(name));
      EXPECT_EQ(p.got.next(3), (std::vector<Event>{ev(Buffering), ev(Playing), ev(Ended)}));
      p.player.close();
      loudness[mode] = rms(kiv::test::readFile(dir / "out.raw"));
    }
    ASSERT_GT(loudness[0], 1000);
    EXPECT_NEAR(loudness[1] / loudness[0], 0.316, 0.01);  // the track's -10 dB
    EXPECT_NEAR(loudness[2] / loudness[0], 0.1, 0.003);   // the album's -20 dB
  }
}

TEST(GstPlayer, ReplayGainAndVolumeScaleTheOutputAndSongsWithoutGainPlayAsTheyAre) {
  // rg.mp3 carries a track gain of -10 dB and an album gain of -20 dB.
  struct Case {
    const char* song;
    int replayGain, volume;
    double ratio;  // of the plain song's loudness
  } cases[] = {
      {"cbr128.mp3", 2, 100, 1.0}, {"rg.mp3", 0, 100, 1.0},      {"rg.mp3", 1, 100, 0.316},
      {"rg.mp3", 2, 100, 0.1},     {"cbr128.mp3", 0, 50, 0.125},
  };
  auto loudness = [](const char* song, int replayGain, int volume) {
    TempDir dir;
    Player p(rawFileSink(dir / "out.raw"));
    p.player.setReplayGain(replayGain);
    p.player.setVolume(volume);
    p.start(media(song));
    EXPECT_EQ(p.got.next(3), (std::vector<Event>{ev(Buffering), ev(Playing), ev(Ended)}));
    p.player.close();
    return rms(kiv::test::readFile(dir / "out.raw"));
  };
  double plain = loudness("cbr128.mp3", 0, 100);
  ASSERT_GT(plain, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.song) + " mode " + std::to_string(c.replayGain) + " volume " +
                 std::to_string(c.volume));
    EXPECT_NEAR(loudness(c.song, c.replayGain, c.volume) / plain, c.ratio, c.ratio * 0.03);
  }
}

TEST(GstPlayer, AnAudioSinkThatCannotBeMadeFailsTheOpen) {
  Received got;
  GstPlayer player("nosuchsink location=x");
  EXPECT_FALSE(player.open(got.post()));
  EXPECT_NE(player.error().find("nosuchsink"), std::string::npos) << player.error();
}

// An output that cannot open is the output's fault, not the song's: the
// player waits for it with the song and its place, and once it opens the
// song plays as if nothing had happened.
TEST(GstPlayer, AnOutputThatCannotOpenIsLostUntilItOpensAndThenTheSongPlays) {
  TempDir dir;
  std::string folder = dir.path() + "/out", raw = folder + "/raw";
  Player p(rawFileSink(raw));
  p.start(media("pcm16.wav"));  // 0.7 s
  std::vector<Event> lost = p.got.next(1);
  ASSERT_EQ(lost.size(), 1u);
  auto* e = std::get_if<AudioOutputEvent>(&lost[0]);
  ASSERT_NE(e, nullptr) << "not the output's loss";
  EXPECT_EQ(e->state, AudioOutput::Lost);
  EXPECT_FALSE(e->why.empty());
  p.player.audioOutputChanged(AudioOutput::Lost);
  EXPECT_EQ(p.player.position(), 0);
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  EXPECT_EQ(p.got.next(1), (std::vector<Event>{AudioOutputEvent{AudioOutput::Ok, {}}}));
  p.player.audioOutputChanged(AudioOutput::Ok);
  EXPECT_EQ(p.got.next(2), kStarted);
  EXPECT_EQ(p.got.next(1), kEnded);
  EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(raw)) / kRawBytesPerSecond, 0.7, 0.05);
}
