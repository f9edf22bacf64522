// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/libinput_translation.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstring>

#include "platform/linux/fbdev_output.h"
#include "support/scoped_variable.h"

namespace kiv {
namespace {

using Kind = LibinputRecord::Kind;

constexpr PanelSpace Panel{480, 640, 2, Rotation::Upright, true};
// Ids that tell the records of two devices apart; slots and held keys belong to a device.
constexpr uintptr_t Screen = 1, Buttons = 2;

// The position may be left out for an up or a cancel, whose event uses the last known place.
LibinputRecord touch(Kind kind, int32_t slot, double x = 0, double y = 0, uintptr_t device = Screen) {
  LibinputRecord r;
  r.kind = kind;
  r.device = device;
  r.slot = slot;
  r.x = x;
  r.y = y;
  return r;
}

LibinputRecord key(uint32_t code, bool pressed, uintptr_t device = Buttons) {
  LibinputRecord r;
  r.kind = Kind::Key;
  r.device = device;
  r.code = code;
  r.pressed = pressed;
  return r;
}

LibinputRecord removed(uintptr_t device) {
  LibinputRecord r;
  r.kind = Kind::DeviceRemoved;
  r.device = device;
  return r;
}

// Replays records at one time and returns what the program was sent.
std::vector<Event> replay(LibinputTranslation& t, std::vector<LibinputRecord> records,
                          const PanelSpace& space = Panel, uint64_t nowMs = 0) {
  // Fresh for each call, while t carries its state on, so the result holds only what this batch
  // caused.
  std::vector<Event> out;
  for (const LibinputRecord& r : records) t.translate(r, space, nowMs, out);
  return out;
}

TEST(LibinputTranslation, KeysTakeTheRolesOfTheDesktopKeyMap) {
  using enum Key;
  struct Case {
    uint32_t code;
    bool ctrl, shift;
    std::optional<Key> want;
  } cases[] = {
      {KEY_LEFT, 0, 0, Left},
      {KEY_UP, 0, 0, Up},
      {KEY_RIGHT, 0, 0, Right},
      {KEY_DOWN, 0, 0, Down},
      {KEY_ENTER, 0, 0, Return},
      {KEY_KPENTER, 0, 0, Return},
      {KEY_OK, 0, 0, Return},
      {KEY_F1, 0, 0, F1},
      {KEY_F2, 0, 0, F2},
      {KEY_F3, 0, 0, Talk},
      {KEY_Q, 1, 0, Talk},
      {KEY_Q, 0, 0, {}},
      {KEY_F4, 0, 0, End},
      {KEY_ESC, 0, 0, End},
      {KEY_BACKSPACE, 0, 0, Backspace},
      {KEY_BACK, 0, 0, End},
      {KEY_VOLUMEUP, 0, 0, VolumeUp},
      {KEY_F6, 0, 0, VolumeUp},
      {KEY_KPPLUS, 0, 0, VolumeUp},
      {KEY_EQUAL, 0, 1, VolumeUp},
      {KEY_EQUAL, 0, 0, {}},
      {KEY_VOLUMEDOWN, 0, 0, VolumeDown},
      {KEY_F7, 0, 0, VolumeDown},
      {KEY_MINUS, 0, 0, VolumeDown},
      {KEY_KPMINUS, 0, 0, VolumeDown},
      {KEY_LEFTMETA, 0, 0, System2},
      {KEY_RIGHTMETA, 0, 0, System2},
      {KEY_F12, 0, 0, App3},
      {KEY_A, 0, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keyForLinuxCode(c.code, c.ctrl, c.shift), c.want) << c.code;

  EXPECT_EQ(mediaCommandForLinuxCode(KEY_PLAYPAUSE), Command::RemotePlayPause);
  EXPECT_EQ(mediaCommandForLinuxCode(KEY_NEXTSONG), Command::RemoteNext);
  EXPECT_EQ(mediaCommandForLinuxCode(KEY_PREVIOUSSONG), Command::RemotePrevious);
  EXPECT_EQ(mediaCommandForLinuxCode(KEY_ENTER), std::nullopt);
}

// The layout the keys type by, whatever the machine's: a US keyboard.
struct UsLayout : test::ScopedVariable {
  UsLayout() : ScopedVariable("XKB_DEFAULT_LAYOUT", "us") {}
};

TEST(LibinputTranslation, ModifiersComeFromTheKeysHeld) {
  UsLayout us;
  LibinputTranslation t;
  // Q types a letter and is no key of the program's.
  std::vector<Event> plain = replay(t, {key(KEY_Q, true), key(KEY_Q, false)});
  EXPECT_EQ(plain, (std::vector<Event>{TextEvent{"q"}}));
  std::vector<Event> quit = replay(
      t, {key(KEY_LEFTCTRL, true), key(KEY_Q, true), key(KEY_LEFTCTRL, false), key(KEY_Q, false)});
  // The release matches the press although Ctrl went up first.
  EXPECT_EQ(quit, (std::vector<Event>{KeyEvent{Key::Talk, true}, KeyEvent{Key::Talk, false}}));
  EXPECT_EQ(replay(t, {key(KEY_PLAYPAUSE, true), key(KEY_PLAYPAUSE, false)}),
            (std::vector<Event>{CommandEvent{Command::RemotePlayPause, 0}}));
}

TEST(LibinputTranslation, KeysTypeByTheLayoutWithItsModifiers) {
  UsLayout us;
  LibinputTranslation t;
  EXPECT_EQ(replay(t, {key(KEY_LEFTSHIFT, true), key(KEY_A, true), key(KEY_A, false),
                       key(KEY_LEFTSHIFT, false), key(KEY_B, true), key(KEY_B, false)}),
            (std::vector<Event>{TextEvent{"A"}, TextEvent{"b"}}));
  // Return and Backspace are keys, not the control characters they type;
  // the keypad's plus types and is the volume key too.
  EXPECT_EQ(replay(t, {key(KEY_ENTER, true), key(KEY_BACKSPACE, true), key(KEY_KPPLUS, true)}),
            (std::vector<Event>{KeyEvent{Key::Return, true}, KeyEvent{Key::Backspace, true},
                                TextEvent{"+"}, KeyEvent{Key::VolumeUp, true}}));
  // Nothing is typed before the window takes input, but Shift still counts.
  PanelSpace disabled = Panel;
  disabled.enabled = false;
  EXPECT_TRUE(replay(t, {key(KEY_RIGHTSHIFT, true), key(KEY_C, true)}, disabled).empty());
  EXPECT_EQ(replay(t, {key(KEY_C, false), key(KEY_C, true)}), (std::vector<Event>{TextEvent{"C"}}));
}

TEST(LibinputTranslation, AHeldKeyRepeatsUntilReleasedAndOnlyTheLastOne) {
  LibinputTranslation t;
  std::vector<Event> out = replay(t, {key(KEY_RIGHT, true)}, Panel, 1000);
  EXPECT_EQ(out, (std::vector<Event>{KeyEvent{Key::Right, true}}));
  ASSERT_EQ(t.nextRepeat(), 1000 + KeyRepeatDelayMs);

  out.clear();
  // One millisecond before the delay has passed nothing may be sent; the next call falls exactly
  // on the deadline, which counts as due.
  t.repeatDue(1000 + KeyRepeatDelayMs - 1, out);
  EXPECT_TRUE(out.empty());
  t.repeatDue(1000 + KeyRepeatDelayMs, out);
  t.repeatDue(1000 + KeyRepeatDelayMs + KeyRepeatPeriodMs, out);
  EXPECT_EQ(out, (std::vector<Event>{KeyEvent{Key::Right, true}, KeyEvent{Key::Right, true}}));

  // A loop that was late sends one repeat, not the ones it missed.
  out.clear();
  t.repeatDue(1000 + KeyRepeatDelayMs + 10 * KeyRepeatPeriodMs, out);
  // The same time again gives nothing, so the first call must have moved the deadline past now
  // instead of by a single period from the old one.
  t.repeatDue(1000 + KeyRepeatDelayMs + 10 * KeyRepeatPeriodMs, out);
  EXPECT_EQ(out.size(), 1u);

  // A second key takes the repeat over; the first one's release leaves it.
  out = replay(t, {key(KEY_UP, true), key(KEY_RIGHT, false)}, Panel, 5000);
  EXPECT_EQ(out, (std::vector<Event>{KeyEvent{Key::Up, true}, KeyEvent{Key::Right, false}}));
  // The delay counts from the press of Up at 5000, and the release of Right in the same batch did
  // not clear it.
  ASSERT_EQ(t.nextRepeat(), 5000 + KeyRepeatDelayMs);
  out.clear();
  t.repeatDue(5000 + KeyRepeatDelayMs, out);
  EXPECT_EQ(out, (std::vector<Event>{KeyEvent{Key::Up, true}}));

  // Releasing the key that holds the repeat stops it, and Right, released earlier, does not take
  // over.
  replay(t, {key(KEY_UP, false)});
  EXPECT_EQ(t.nextRepeat(), std::nullopt);
}

TEST(LibinputTranslation, TheFirstFingerIsThePointerInSystemMetricUnits) {
  LibinputTranslation t;
  // Positions arrive calibrated and scaled to the 480x640 panel; scale 2
  // halves them. Beyond the panel they stop at its edge.
  std::vector<Event> out =
      replay(t, {
                    touch(Kind::TouchDown, 0, 100.7, 200.2),
                    touch(Kind::TouchDown, 1, 300, 300),  // a second finger
                    touch(Kind::TouchMotion, 1, 310, 310), touch(Kind::TouchMotion, 0, 120, 230),
                    touch(Kind::TouchUp, 1), touch(Kind::TouchMotion, 0, 900, -5),
                    touch(Kind::TouchUp, 0), touch(Kind::TouchMotion, 0, 10, 10),  // after the end
                });
  EXPECT_EQ(out,
            (std::vector<Event>{
                PointerEvent{PointerPhase::Down, 50, 100}, PointerEvent{PointerPhase::Move, 60, 115},
                PointerEvent{PointerPhase::Move, 239, 0}, PointerEvent{PointerPhase::Up, 239, 0}}));
  // The next press is a new pointer, from whichever finger.
  out = replay(t, {touch(Kind::TouchDown, 1, 20, 40), touch(Kind::TouchCancel, 1)});
  EXPECT_EQ(out, (std::vector<Event>{PointerEvent{PointerPhase::Down, 10, 20},
                                     PointerEvent{PointerPhase::Up, 10, 20}}));
}

// libinput's event times are the monotonic clock's, as the program's ticks.
TEST(LibinputTranslation, ATouchCarriesTheTimesItHappenedAt) {
  LibinputTranslation t;
  auto at = [](LibinputRecord r, uint32_t ms) {
    r.timeMs = ms;
    return r;
  };
  std::vector<Event> out =
      replay(t, {at(touch(Kind::TouchDown, 0, 20, 40), 1000),
                 at(touch(Kind::TouchMotion, 0, 22, 40), 1070), at(touch(Kind::TouchUp, 0), 1150)});
  EXPECT_EQ(out, (std::vector<Event>{PointerEvent{PointerPhase::Down, 10, 20, 1000},
                                     PointerEvent{PointerPhase::Move, 11, 20, 1070},
                                     PointerEvent{PointerPhase::Up, 11, 20, 1150}}));
}

TEST(LibinputTranslation, NothingStartsBeforeTheWindowIsEnabled) {
  LibinputTranslation t;
  PanelSpace disabled = Panel;
  disabled.enabled = false;
  EXPECT_TRUE(replay(t,
                     {touch(Kind::TouchDown, 0, 10, 10), key(KEY_ENTER, true), key(KEY_PLAYPAUSE, true)},
                     disabled)
                  .empty());
  // Their ends after enabling have no start to match.
  EXPECT_TRUE(
      replay(t, {touch(Kind::TouchMotion, 0, 12, 12), touch(Kind::TouchUp, 0), key(KEY_ENTER, false)})
          .empty());
  EXPECT_EQ(t.nextRepeat(), std::nullopt);
}

TEST(LibinputTranslation, ADeviceThatVanishesEndsItsPressesAndRepeats) {
  LibinputTranslation t;
  replay(t, {touch(Kind::TouchDown, 0, 40, 60), touch(Kind::TouchMotion, 0, 44, 66),
             key(KEY_ENTER, true, Screen), key(KEY_DOWN, true, Buttons)});
  ASSERT_TRUE(t.nextRepeat());
  std::vector<Event> out = replay(t, {removed(Screen)});
  EXPECT_EQ(out,
            (std::vector<Event>{PointerEvent{PointerPhase::Up, 22, 33}, KeyEvent{Key::Return, false}}));
  // The other device's key still repeats; the gone device's slot says nothing more.
  EXPECT_TRUE(t.nextRepeat());
  EXPECT_TRUE(replay(t, {touch(Kind::TouchMotion, 0, 50, 50), touch(Kind::TouchUp, 0)}).empty());

  out = replay(t, {removed(Buttons)});
  EXPECT_EQ(out, (std::vector<Event>{KeyEvent{Key::Down, false}}));
  EXPECT_EQ(t.nextRepeat(), std::nullopt);
  // A new device's finger becomes the pointer.
  out = replay(t, {touch(Kind::TouchDown, 0, 2, 2, 3)});
  EXPECT_EQ(out, (std::vector<Event>{PointerEvent{PointerPhase::Down, 1, 1}}));
}

// A touch lands on the picture's pixel that the turned output drew there.
TEST(LibinputTranslation, TouchesTurnWithThePicture) {
  constexpr int FbWidth = 6, FbHeight = 4;
  for (Rotation turn : {Rotation::Upright, Rotation::Right, Rotation::UpsideDown, Rotation::Left}) {
    int width = FbWidth, height = FbHeight;
    turnedSize(turn, width, height);
    std::vector<uint16_t> picture(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i);
    std::vector<uint8_t> frame(FbWidth * 2 * FbHeight + 8);  // lines padded by 2 bytes
    copyTurned(picture.data(), width, height, frame.data(), FbWidth * 2 + 2, turn);

    PanelSpace space{FbWidth, FbHeight, 1, turn, true};
    for (int fy = 0; fy < FbHeight; ++fy) {
      for (int fx = 0; fx < FbWidth; ++fx) {
        LibinputTranslation t;
        std::vector<Event> out = replay(t, {touch(Kind::TouchDown, 0, fx + 0.5, fy + 0.5)}, space);
        ASSERT_EQ(out.size(), 1u);
        const auto& p = std::get<PointerEvent>(out[0]);
        ASSERT_TRUE(p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) << rotationCode(turn);
        uint16_t shown;
        std::memcpy(&shown, &frame[static_cast<size_t>(fy) * (FbWidth * 2 + 2) + fx * 2], 2);
        EXPECT_EQ(shown, picture[static_cast<size_t>(p.y) * width + p.x])
            << "turn " << rotationCode(turn) << " at " << fx << "," << fy;
      }
    }
  }
}

TEST(LibinputTranslation, AQuarterTurnPutsThePictureTopLeftAtTheFramebufferTopRight) {
  // The turn is clockwise: what the program draws at its top left shows at
  // the framebuffer's top right.
  const uint16_t picture[2 * 3] = {1, 2, 3, 4, 5, 6};  // 2 wide, 3 high
  uint16_t frame[3 * 2] = {};                          // 3 wide, 2 high
  copyTurned(picture, 2, 3, reinterpret_cast<uint8_t*>(frame), 3 * 2, Rotation::Right);
  EXPECT_EQ(std::vector<uint16_t>(frame, frame + 6), (std::vector<uint16_t>{5, 3, 1, 6, 4, 2}));
}

}  // namespace
}  // namespace kiv
