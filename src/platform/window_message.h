// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered window messages of the original program's message table, as
// the headless scripts (and the tests that speak through them) still write
// them: `message ID [WPARAM [LPARAM]]`.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace kiv {

enum : uint32_t {
  MsgCreate = 0x0001,
  MsgDestroy = 0x0002,
  MsgSetFocus = 0x0007,
  MsgKillFocus = 0x0008,
  MsgClose = 0x0010,
  MsgEraseBackground = 0x0014,
  MsgSettingChange = 0x001A,
  MsgKeyDown = 0x0100,
  MsgKeyUp = 0x0101,
  MsgCommand = 0x0111,
  MsgTimer = 0x0113,
  MsgPointerMove = 0x0200,
  MsgPointerDown = 0x0201,
  MsgPointerUp = 0x0202,
  MsgBringToFront = 0x0400,
  // The status bar's messages: wParam is the value.
  MsgSignalStrength = 0x800A,    // raw strength, 0..100 in its low byte
  MsgOperator = 0x8013,          // 0x10: the radio is off (the name is not carried)
  MsgRingerMode = 0x801E,        // 0 rings, 1 vibrates, others silent
  MsgBluetoothState = 0x801F,    // bit 0x1: on
  MsgWifiState = 0x8020,         // bit 0x2: on
  MsgBluetoothProfile = 0x8027,  // non-zero: an audio profile is in use
  MsgConnectionCount = 0x802C,
  MsgBluetoothAudio = 0x8034,  // bit 0x4: an audio profile is in use
  MsgSensor = 0x803C,          // wParam: the reading, its code in the low four bits; 0 none
};

// wParam of the setting-change message when the display settings changed.
constexpr uintptr_t SettingChangeDisplay = 0x3002;

// Pointer messages carry x in the low 16 bits and y in the high 16 bits
// of lParam, both signed.
inline intptr_t pointLParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                               static_cast<uint16_t>(x));
}

// The number a play state has as a command id: what the command message,
// the script language's `command ID` and the debug log say for it.
uint32_t playStateNumber(PlayerState state);
// A command message's id and param: a play state's number is the player's
// event (without tags), any other id a command.
Event commandEventOf(uint32_t id, intptr_t param);

// The event a numbered message stands for; none for messages the program
// does not act on.
std::optional<Event> eventFromMessage(uint32_t id, uintptr_t wParam, intptr_t lParam);

}  // namespace kiv
