// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_message.h"

#include <gtest/gtest.h>

using namespace kiv;

// Feeds eventFromMessage() a table of message numbers with their two parameters and compares the
// event that comes back. Several messages can lead to one event, as MsgDestroy and MsgClose do,
// and one message to several, as MsgCommand does by its number.
TEST(WindowMessage, NumberedMessagesBecomeTheirEvents) {
  struct Case {
    uint32_t id;
    // Holds the key, command, timer id or status value, depending on the message. For
    // MsgBluetoothAudio only one bit is kept: 0x5 & 0x4 = 0x4, but 0x3 & 0x4 = 0.
    uintptr_t wParam;
    // A command's value, such as the volume 55; a player state drops it, like the 7 beside
    // Buffering. For the pointer it packs both coordinates, and -5 must not come back as 65531.
    intptr_t lParam;
    // Empty where no event is due, as for the unknown number 0x8001 or a setting change other than
    // the display's.
    std::optional<Event> want;
  } cases[] = {
      {MsgCreate, 0, 0, CreateEvent{}},
      {MsgDestroy, 0, 0, CloseEvent{}},
      {MsgClose, 0, 0, CloseEvent{}},
      {MsgSetFocus, 1, 0, FocusEvent{true, true}},
      {MsgSetFocus, 0, 0, FocusEvent{true, false}},
      {MsgKillFocus, 0, 0, FocusEvent{false}},
      {MsgSettingChange, SettingChangeDisplay, 1, DisplayChangeEvent{}},
      {MsgSettingChange, 0x1234, 0, std::nullopt},
      {MsgKeyDown, 0x72, 0, KeyEvent{Key::Talk, true}},
      {MsgKeyUp, 0x27, 0, KeyEvent{Key::Right, false}},
      {MsgCommand, 304, 55, CommandEvent{Command::SetVolume, 55}},
      // The player's states by their numbers; the other numbers are commands.
      {MsgCommand, 1, 0, PlayerEvent{PlayerState::Stopped}},
      {MsgCommand, 2, 0, PlayerEvent{PlayerState::Paused}},
      {MsgCommand, 3, 0, PlayerEvent{PlayerState::Playing}},
      {MsgCommand, 6, 7, PlayerEvent{PlayerState::Buffering}},
      {MsgCommand, 8, 0, PlayerEvent{PlayerState::Ended}},
      {MsgCommand, 4, 0, CommandEvent{Command(4), 0}},
      {MsgCommand, 201, 0, CommandEvent{Command(201), 0}},
      {MsgTimer, 1029, 0, TimerEvent{1029}},
      // Pointer coordinates are signed 16-bit halves of lParam.
      {MsgPointerDown, 0, pointLParam(-5, 300), PointerEvent{PointerPhase::Down, -5, 300}},
      {MsgPointerMove, 0, pointLParam(7, -1), PointerEvent{PointerPhase::Move, 7, -1}},
      {MsgPointerUp, 0, pointLParam(32767, -32768), PointerEvent{PointerPhase::Up, 32767, -32768}},
      {MsgBringToFront, 0, 0, RaiseEvent{}},
      {MsgEraseBackground, 0, 0, std::nullopt},
      // The status bar's messages carry their value whole, but for the
      // second Bluetooth message, whose audio bit is 0x4.
      {MsgSignalStrength, 60, 0, StatusEvent{StatusMessage::SignalStrength, 60, {}}},
      {MsgOperator, 0x10, 0, StatusEvent{StatusMessage::Operator, 0x10, {}}},
      {MsgRingerMode, RingerModeNone, 0, StatusEvent{StatusMessage::RingerMode, RingerModeNone, {}}},
      {MsgBluetoothState, 1, 0, StatusEvent{StatusMessage::BluetoothState, 1, {}}},
      {MsgWifiState, 2, 0, StatusEvent{StatusMessage::WifiState, 2, {}}},
      {MsgBluetoothProfile, 6, 0, StatusEvent{StatusMessage::BluetoothProfile, 6, {}}},
      {MsgConnectionCount, 3, 0, StatusEvent{StatusMessage::ConnectionCount, 3, {}}},
      {MsgBluetoothAudio, 0x5, 0, StatusEvent{StatusMessage::BluetoothProfile, 0x4, {}}},
      {MsgBluetoothAudio, 0x3, 0, StatusEvent{StatusMessage::BluetoothProfile, 0, {}}},
      {0x8001, 0, 0, std::nullopt},
  };
  // Comparing the optionals also catches an event where none is wanted. The number printed on
  // failure can belong to several rows.
  for (const Case& c : cases) EXPECT_EQ(eventFromMessage(c.id, c.wParam, c.lParam), c.want) << c.id;
}
