// SPDX-License-Identifier: GPL-3.0-or-later
// The services KIV asks of the operating system, each behind a small
// interface named by its role. Two implementations exist: platform/linux/
// (SDL2, POSIX, later GStreamer and GDBus) and platform/headless/ (virtual
// clock, scripted input, frames kept in memory). Shared code sees only this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/rotation.h"
#include "base/thread_signal.h"

namespace kiv {

// Keys the program uses. The values are the virtual-key codes the script
// language and the arrow remapping speak; nothing else depends on them.
enum class Key : uint32_t {
  Backspace = 0x08,
  Return = 0x0D,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  System2 = 0x5C,  // the Super key: to the background
  F1 = 0x70,
  F2 = 0x71,
  Talk = 0x72,  // F3, Ctrl+Q: quit
  End = 0x73,   // F4, Escape: to the background
  VolumeUp = 0x75,
  VolumeDown = 0x76,
  App3 = 0xC3,  // F12: backlight
};

// The command ids of the window's command message: remote buttons and other
// programs' commands. The player's states travel as PlayerEvent.
enum class Command : uint32_t {
  RemotePlayPause = 101,
  RemoteNext = 102,
  RemotePrevious = 103,
  RemoteNextIfLoaded = 104,
  RemoteFastForward = 105,
  RemoteFastReverse = 106,
  PlayPause = 301,
  Next = 302,
  Previous = 303,
  SetVolume = 304,  // param: the volume
  SaveVolume = 305,
};

// What crosses into the main thread: one owned event each, delivered in
// order on the main thread and dispatched by the window procedure.
struct CreateEvent {
  bool operator==(const CreateEvent&) const = default;
};
// A window close, the quit key's timer, a shutdown signal.
struct CloseEvent {
  bool operator==(const CloseEvent&) const = default;
};
struct FocusEvent {
  bool gained = true;
  bool fromKey = false;  // a gain that a key caused: keys are held off for a moment
  bool operator==(const FocusEvent&) const = default;
};
// The display's settings (its orientation) changed.
struct DisplayChangeEvent {
  bool operator==(const DisplayChangeEvent&) const = default;
};
// The window's panel became width x height pixels (dragged, maximised, a
// phone shell's screen keyboard); the UI scale stays the one chosen at start.
struct ResizeEvent {
  int width = 0, height = 0;
  bool operator==(const ResizeEvent&) const = default;
};
struct KeyEvent {
  Key key = Key::Return;
  bool down = true;
  bool operator==(const KeyEvent&) const = default;
};
// Text typed on a keyboard (its layout and compose keys applied) or
// through an input method, UTF-8; never control characters.
struct TextEvent {
  std::string text;
  bool operator==(const TextEvent&) const = default;
};
enum class PointerPhase { Down, Move, Up };
// A point in system-metric units.
struct PointerEvent {
  PointerEvent(PointerPhase phase = PointerPhase::Down, int x = 0, int y = 0,
               std::optional<uint32_t> timeMs = std::nullopt)
      : phase(phase), x(x), y(y), timeMs(timeMs) {}
  PointerPhase phase;
  int x, y;
  // When the finger or button did it, on the clock's tick count; none from a
  // source that knows no time (taken as when it is handled). A busy main
  // thread handles a press and its release together.
  std::optional<uint32_t> timeMs;
  bool operator==(const PointerEvent&) const = default;
};
struct CommandEvent {
  Command id = Command::PlayPause;
  intptr_t param = 0;
  bool operator==(const CommandEvent&) const = default;
};
// A settled play state of the player. Ended is also a song that could not
// be played.
enum class PlayerState { Stopped, Paused, Playing, Buffering, Ended };
// The song's tags as the player read them from its stream, and the song
// they are of: a ready event handled after the next load is the last song's.
struct TrackTags {
  std::string path;
  std::string title, artist, album;  // empty when the stream has none
  bool operator==(const TrackTags&) const = default;
};
// Buffering says the song is ready to play, the moment for a pending seek;
// the player's own carries the tags it read by then.
struct PlayerEvent {
  PlayerEvent(PlayerState state = PlayerState::Stopped, std::optional<TrackTags> tags = std::nullopt)
      : state(state), tags(std::move(tags)) {}
  PlayerState state;
  std::optional<TrackTags> tags;
  bool operator==(const PlayerEvent&) const = default;
};
struct TimerEvent {
  uint32_t id = 0;
  bool operator==(const TimerEvent&) const = default;
};
// Another start of the program asks this one to come to the front.
struct RaiseEvent {
  bool operator==(const RaiseEvent&) const = default;
};
// The player went on to the song it was given as the next one, without a
// gap: the program moves its queue to it.
struct NextSongStartedEvent {
  std::string path;
  bool operator==(const NextSongStartedEvent&) const = default;
};

// A voice line's call changed state. Calls are numbered by the service from
// 1; a call the service could not classify arrives with voice false.
enum class CallState { Offering, Dialing, Connected, Disconnected };
struct CallEvent {
  uint32_t call = 0;
  CallState state = CallState::Offering;
  bool voice = true;
  bool operator==(const CallEvent&) const = default;
};
// Battery figures: percent above 100 is unknown; acStatus 0 on battery,
// 1 on mains, 255 unknown.
struct BatteryEvent {
  int percent = 255;
  int acStatus = 255;
  bool operator==(const BatteryEvent&) const = default;
};
// The screen and session's power state: in use, idle (dimmed or blank),
// unattended (locked and dark while the system runs on).
enum class PowerState { FullOn, Idle, Unattended };
struct PowerStateEvent {
  PowerState state = PowerState::FullOn;
  bool operator==(const PowerStateEvent&) const = default;
};
// A change of what the status bar shows. param holds the signal strength
// (0..100), the Bluetooth, Wi-Fi or profile bits, the connection count or
// the ringer mode (0 rings, 1 quiet: vibrates, any other value silent;
// RingerModeNone while no ringer is known); Operator carries the name in text (empty: no service)
// and 0x10 in param while the radio is off, OperatorNoModem where the device has no modem at all.
enum class StatusMessage {
  SignalStrength,
  Operator,
  RingerMode,
  BluetoothState,
  WifiState,
  BluetoothProfile,
  ConnectionCount
};
constexpr uint32_t RingerModeNone = 0xFFFFFFFF;
constexpr uint32_t OperatorNoModem = 0x20;
struct StatusEvent {
  StatusMessage message = StatusMessage::SignalStrength;
  uint32_t param = 0;
  std::string text;
  bool operator==(const StatusEvent&) const = default;
};
// A service thread's line for the log (a service that is missing, say).
struct ServiceNoticeEvent {
  std::string text;
  bool operator==(const ServiceNoticeEvent&) const = default;
};

// The orientation sensor's reading changed: 0 and 1 the two landscape
// positions (left side up, right side up), 2 upright, 3 upside down;
// NoOrientation when the sensor lost its reading.
constexpr int NoOrientation = 255;
struct OrientationEvent {
  int code = NoOrientation;
  bool operator==(const OrientationEvent&) const = default;
};
// The album-flow cache worker finished the album at this index.
// The orientation sensor was looked for: whether the device has one.
struct SensorPresenceEvent {
  bool present = false;
  bool operator==(const SensorPresenceEvent&) const = default;
};
struct AlbumReadyEvent {
  int index = 0;
  bool operator==(const AlbumReadyEvent&) const = default;
};

// Whether the player's sound reaches anyone: Lost while the sound server it
// played through is gone, None while there is only a silent stand-in to
// play into. why says what the player met, for the log.
enum class AudioOutput { Ok, Lost, None };
struct AudioOutputEvent {
  AudioOutput state = AudioOutput::Ok;
  std::string why;
  bool operator==(const AudioOutputEvent&) const = default;
};

// A remote control asks for what a command id cannot carry: a state rather
// than a toggle, a position, a play mode.
enum class RemoteRequest {
  Play,         // only when paused
  Pause,        // only when playing; a stop is a pause too
  Seek,         // value: microseconds from the position
  SetPosition,  // value: microseconds, for trackId only
  Repeat,       // value: the repeat mode 0, 1 or 2
  Shuffle,      // value: 0 or 1
  Volume,       // value: 0 to 100, kept for the next start too
};
struct RemoteRequestEvent {
  RemoteRequest request = RemoteRequest::Play;
  int64_t value = 0;
  std::string trackId;
  bool operator==(const RemoteRequestEvent&) const = default;
};
// Play this song (its folder becomes the root) or this folder (the root,
// from its first song): absolute paths from another start or a remote.
struct OpenPathEvent {
  std::string path;
  bool operator==(const OpenPathEvent&) const = default;
};

using Event = std::variant<CreateEvent, CloseEvent, FocusEvent, DisplayChangeEvent, KeyEvent, TextEvent,
                           PointerEvent, CommandEvent, PlayerEvent, TimerEvent, RaiseEvent,
                           NextSongStartedEvent, CallEvent, BatteryEvent, PowerStateEvent, StatusEvent,
                           ServiceNoticeEvent, OrientationEvent, SensorPresenceEvent, AlbumReadyEvent,
                           RemoteRequestEvent, OpenPathEvent, AudioOutputEvent, ResizeEvent>;

// How a service or worker hands the main thread an event: safe from any
// thread, handled later on the main thread.
using Post = std::function<void(Event)>;
// How another program's request (a remote's call, a control command) is
// handed over: false when too many wait and it was refused.
using Offer = std::function<bool(Event)>;

class MessageLoop {
 public:
  using Handler = std::function<void(const Event&)>;
  virtual ~MessageLoop() = default;
  virtual void setHandler(Handler handler) = 0;
  // Safe from any thread; the event is handled later on the main thread.
  virtual void post(Event event) = 0;
  // A Post for services and workers; valid while the loop lives.
  Post poster() {
    return [this](Event event) { post(std::move(event)); };
  }
  // Posts another program's request, folded into the one waiting before
  // it where it supersedes that; false, posting nothing, while too many
  // wait (see waiting_requests.h). Safe from any thread.
  virtual bool offer(Event event) = 0;
  Offer offerer() {
    return [this](Event event) { return offer(std::move(event)); };
  }
  // Setting a running timer restarts its period. Ticks arrive as
  // TimerEvent.
  virtual void setTimer(uint32_t id, uint32_t periodMs) = 0;
  virtual void killTimer(uint32_t id) = 0;
  virtual std::vector<uint32_t> runningTimers() const = 0;  // ascending ids
  // The longest wait in milliseconds between two ticks of a running timer
  // (from its setting to the first) since the last call; 0 when none.
  virtual uint64_t takeLongestTickGap(uint32_t id) = 0;
  // How long the next tick of a running timer has been waited for, the
  // gap the call above counts once it comes; none while it is not running.
  virtual std::optional<uint64_t> openTickGap(uint32_t id) const = 0;
  // Ends run() once the messages already handled return.
  virtual void quit(int exitCode) = 0;
  virtual bool quitting() const = 0;
  // Dispatches until quit; returns the exit code.
  virtual int run() = 0;
};

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t tickCount() = 0;  // milliseconds, wraps
  virtual LocalTime localTime() = 0;
  virtual void sleep(uint32_t ms) = 0;
  // Waits up to ms of this clock's time until one of the flags is raised;
  // returns the raised ones, or 0. A virtual clock moves its time on
  // instead of waiting.
  virtual uint32_t waitFor(ThreadSignal& signal, uint32_t flags, uint32_t ms) = 0;
  // The user's short time as a picture (h, hh, H, HH, m, mm), without
  // seconds or the AM/PM marker.
  virtual std::string shortTimePicture() { return "HH:mm"; }
};

struct ScreenMetrics {
  int width = 0, height = 0;  // the panel divided by the UI scale
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The window starts hidden and disabled.
  virtual bool create(const std::string& title) = 0;
  virtual void show() = 0;
  virtual void enable() = 0;
  virtual void bringToForeground() = 0;
  virtual void minimise() = 0;
  // Whether something takes a minimised window away (a window manager, a
  // compositor): a bare X server or a panel leaves it on screen, black.
  virtual bool canMinimise() const { return false; }
  virtual bool isForeground() const = 0;
  // "Hide the task bar": full screen where the user asked for it.
  virtual void setFullScreenChrome(bool hidden) = 0;
  virtual void setBusyCursor(bool busy) = 0;
  virtual void messageBox(const std::string& title, const std::string& text) = 0;
  virtual ScreenMetrics screenMetrics() const = 0;
  virtual int uiScale() const = 0;  // physical pixels per system-metric unit
  // How the display lies.
  virtual Rotation displayOrientation() const = 0;
  // A desktop's display can go away under the window (its X server ends).
  // Then lost runs once, on the main thread inside the call that met the
  // loss, given the display's name, and the process ends with exitCode
  // when it returns. It must not reach the window again: no drawing,
  // presenting or window calls. Windows without a display server never
  // lose one.
  using DisplayLost = std::function<void(const std::string& display)>;
  virtual void onDisplayLost(DisplayLost lost, int exitCode) {
    (void)lost;
    (void)exitCode;
  }
  // Text typing for the song list's text search. Keys: a hardware keyboard
  // may type (TextEvent), with no screen keyboard called up; Field: a text
  // field has the keyboard at this band of the screen (system-metric
  // units), and the system's screen keyboard may appear.
  enum class TextInput { Off, Keys, Field };
  virtual void setTextInput(TextInput mode, int fieldX, int fieldY, int fieldWidth, int fieldHeight) {
    (void)mode, (void)fieldX, (void)fieldY, (void)fieldWidth, (void)fieldHeight;
  }
  // Whether the system brings up a keyboard of its own for a field (a
  // phone shell's input method); false where the program must draw one.
  virtual bool hasSystemKeyboard() const { return false; }
};

// Receives finished RGB565 frames and puts them on the screen.
class FrameOutput {
 public:
  virtual ~FrameOutput() = default;
  // The output decides the frame's size (a window's panel, a framebuffer's
  // mode) and reports it in physical pixels; false when it cannot be used.
  virtual bool open(int& width, int& height) = 0;
  // Shows a whole frame of the size open() reported. Nothing is shown
  // while suspended.
  virtual void present(const uint16_t* pixels, int width, int height) = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
  virtual void close() = 0;
  // Makes the frame width x height pixels for a window that changed size;
  // false, the frame as it was, where the size is fixed (a framebuffer) or
  // cannot be had.
  virtual bool resize(int /*width*/, int /*height*/) { return false; }
  // Why open() failed, for the log and the message box; empty when unknown.
  virtual std::string error() const { return {}; }
};

// Named values under keys of the current user (a registry's shape).
enum class ValueType : uint32_t { String = 1, Number = 4 };

struct StoredValue {
  ValueType type = ValueType::String;
  std::string text;        // strings, UTF-8
  uint32_t number = 0;     // numbers
  uint32_t dataBytes = 0;  // stored size: (UTF-16 units + 1) * 2, or 1 / 4
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // False when the key can neither be opened nor made; created tells whether
  // it is new.
  virtual bool createKey(const std::string& key, bool& created) = 0;
  virtual bool keyExists(const std::string& key) = 0;
  virtual bool read(const std::string& key, const std::string& name, StoredValue& out) = 0;
  virtual bool writeString(const std::string& key, const std::string& name, const std::string& text) = 0;
  virtual bool writeNumber(const std::string& key, const std::string& name, uint32_t value,
                           int bytes) = 0;
  virtual bool remove(const std::string& key, const std::string& name) = 0;
  // Puts every write so far on storage.
  virtual bool flush() = 0;
  // Why the stored values could not be reached, for the log; empty when they could.
  virtual std::string error() const { return {}; }
};

// Plays one song at a time, driven from the main thread only. Its play
// states and the song's tags reach the main thread as PlayerEvents through
// a PlayStateSink (platform/play_state_sink.h); a media error arrives as
// Ended.
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Ready to load songs; false with error() when no player can be had.
  virtual bool open(Post post) = 0;
  virtual void close() = 0;
  // Makes the song the current item, stopped; it starts only with play().
  // A song that cannot be played reports a media error once started.
  virtual void load(const std::string& path) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual double position() = 0;  // seconds
  virtual void setPosition(double seconds) = 0;
  virtual double duration() = 0;  // seconds; 0 while unknown
  virtual int volume() = 0;       // 0..100
  virtual void setVolume(int volume) = 0;
  // The song to follow the current one without a gap, empty for none. When
  // it starts, NextSongStartedEvent is posted instead of the end of a song.
  virtual void setNextSong(const std::string& path) = 0;
  // 0 off, 1 track gain, 2 album gain; songs without gain tags play as they are.
  virtual void setReplayGain(int mode) = 0;
  // The program took in this player's AudioOutputEvent. Lost: the player
  // lets the output go and waits for it, keeping the song and its place;
  // Ok: it reopens the output and goes on from there, playing if it was.
  virtual void audioOutputChanged(AudioOutput state) { (void)state; }
  virtual std::string error() const { return {}; }
  // Names the player and its version for the log.
  virtual std::string version() const { return {}; }
};

// The main thread's state for other programs. Whoever answers from it adds
// the time passed since, so a main thread that hangs shows in the answer.
struct PublishedState {
  std::string json;                // a JSON object of the state, without the fields below
  uint64_t longestFrameGapMs = 0;  // since the state was last read
  // The wait for the next frame so far; none while no frame is due.
  std::optional<uint64_t> openFrameGapMs;
};

// One running instance per user; other starts talk to it.
class InstanceChannel {
 public:
  virtual ~InstanceChannel() = default;
  // Becomes the running instance. False when another one runs.
  virtual bool claim() = 0;
  // From a second start: delivers one command line ("raise", "play-pause",
  // "next", "previous", "volume=N", "save-volume", "open PATH") to the
  // running instance.
  virtual bool send(const std::string& command) = 0;
  virtual void release() = 0;
  // The main thread's latest state, the answer to "state"; kept, so no
  // other thread waits on the main one.
  virtual void publishState(PublishedState state) { (void)state; }
  // Whether the state line last published has been read since.
  virtual bool publishedStateRead() const { return false; }
};

// Watches the phone's voice calls and posts a CallEvent for each change.
// It changes nothing about the calls.
class Telephony {
 public:
  virtual ~Telephony() = default;
  // False when there is nothing to watch with; the program runs without.
  virtual bool start(Post post) = 0;
  // Forgets every call; a second stop does nothing.
  virtual void stop() = 0;
};

// Battery, power-state notices, suspend prevention and the backlight.
// Notices arrive as BatteryEvent and PowerStateEvent between start and stop.
class PowerService {
 public:
  virtual ~PowerService() = default;
  virtual bool start(Post post) = 0;
  // Releases whatever start and the calls below took.
  virtual void stop() = 0;
  // Whether setBacklight can switch the screen's light.
  virtual bool backlightSupported() = 0;
  virtual void setBacklight(bool on) = 0;
  // Keeps the machine from suspending while held.
  virtual void holdSleepInhibitor(bool hold) = 0;
};

// The status bar's sources: operator, signal, radio, Wi-Fi, data,
// Bluetooth, ringer. Every change, and each source's first reading, arrives
// as a StatusEvent.
class DeviceStatus {
 public:
  virtual ~DeviceStatus() = default;
  virtual bool start(Post post) = 0;
  virtual void stop() = 0;
};

// The device's orientation sensor. Between start and stop every change of
// its reading arrives as an OrientationEvent.
class OrientationSensor {
 public:
  virtual ~OrientationSensor() = default;
  // Looks for the sensor without waiting for its service: the answer
  // arrives once, as a SensorPresenceEvent, whenever the service gives it.
  virtual void detect(Post post) = 0;
  // Asks the sensor to deliver; false when there is none to ask.
  virtual bool start(Post post) = 0;
  virtual bool stop() = 0;
  // The reading now, as OrientationEvent codes.
  virtual int orientation() = 0;
};

// What the main thread last reported of the player: a remote control
// answers its clients from this, never by asking the main thread.
struct PlayerSnapshot {
  bool loaded = false, paused = false;
  std::string trackId;  // an object path, one per song
  std::string path, title, artist, album;
  std::string coverPath;    // the album picture shown, empty when none
  int32_t trackNumber = 0;  // the song's place in its album, from 1
  int64_t lengthUs = 0, positionUs = 0;
  int32_t volume = 0;  // 0..100
  int32_t repeat = 0;  // 0 none, 1 the whole queue, 2 the song
  bool shuffle = false;
  bool canGoNext = false, canGoPrevious = false;
  uint32_t seeks = 0;  // counts every jump of the position
  bool operator==(const PlayerSnapshot&) const = default;
};

// Buttons from headsets, lock screens and other programs. Requests arrive
// as offered events between start and stop.
class RemoteControl {
 public:
  virtual ~RemoteControl() = default;
  // False when there is no way in (no session bus); the program runs on.
  virtual bool start(Offer offer) = 0;
  virtual void stop() = 0;
  // Safe while started or not; the latest one is what clients see.
  virtual void publish(const PlayerSnapshot& snapshot) = 0;
};

// What the program gets from its platform. Owned by whoever made it.
struct Platform {
  virtual ~Platform() = default;
  virtual MessageLoop& loop() = 0;
  virtual Clock& clock() = 0;
  virtual WindowHost& window() = 0;
  // The window's frame output, and the bare framebuffer where the machine
  // has one usable (none otherwise).
  virtual FrameOutput& windowOutput() = 0;
  virtual FrameOutput* framebufferOutput() = 0;
  virtual SettingsStore& settings() = 0;
  virtual InstanceChannel& instance() = 0;
  virtual MediaPlayer& player() = 0;
  virtual Telephony& telephony() = 0;
  virtual PowerService& power() = 0;
  virtual DeviceStatus& status() = 0;
  virtual OrientationSensor& orientation() = 0;
  virtual RemoteControl& remote() = 0;
  virtual bool headless() const = 0;
};

}  // namespace kiv
