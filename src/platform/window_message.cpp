// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_message.h"

namespace kiv {

uint32_t playStateNumber(PlayerState state) {
  switch (state) {
    case PlayerState::Stopped: return 1;
    case PlayerState::Paused: return 2;
    case PlayerState::Playing: return 3;
    case PlayerState::Buffering: return 6;
    case PlayerState::Ended: return 8;
  }
  return 0;
}

Event commandEventOf(uint32_t id, intptr_t param) {
  using enum PlayerState;
  for (PlayerState state : {Stopped, Paused, Playing, Buffering, Ended})
    if (playStateNumber(state) == id) return PlayerEvent{state};
  return CommandEvent{static_cast<Command>(id), param};
}

std::optional<Event> eventFromMessage(uint32_t id, uintptr_t wParam, intptr_t lParam) {
  auto status = [&](StatusMessage message, uintptr_t param) {
    return StatusEvent{message, static_cast<uint32_t>(param), {}};
  };
  auto point = [&](PointerPhase phase) {
    return PointerEvent{phase, static_cast<int16_t>(lParam & 0xFFFF),
                        static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
  };
  switch (id) {
    case MsgCreate: return CreateEvent{};
    case MsgDestroy:
    case MsgClose: return CloseEvent{};
    case MsgSetFocus: return FocusEvent{true, wParam == 1};
    case MsgKillFocus: return FocusEvent{false};
    case MsgSettingChange:
      if (wParam != SettingChangeDisplay) return std::nullopt;
      return DisplayChangeEvent{};
    case MsgKeyDown: return KeyEvent{static_cast<Key>(wParam), true};
    case MsgKeyUp: return KeyEvent{static_cast<Key>(wParam), false};
    case MsgCommand: return commandEventOf(static_cast<uint32_t>(wParam), lParam);
    case MsgTimer: return TimerEvent{static_cast<uint32_t>(wParam)};
    case MsgPointerMove: return point(PointerPhase::Move);
    case MsgPointerDown: return point(PointerPhase::Down);
    case MsgPointerUp: return point(PointerPhase::Up);
    case MsgBringToFront: return RaiseEvent{};
    case MsgSignalStrength: return status(StatusMessage::SignalStrength, wParam);
    case MsgOperator: return status(StatusMessage::Operator, wParam);
    case MsgRingerMode: return status(StatusMessage::RingerMode, wParam);
    case MsgBluetoothState: return status(StatusMessage::BluetoothState, wParam);
    case MsgWifiState: return status(StatusMessage::WifiState, wParam);
    case MsgBluetoothProfile: return status(StatusMessage::BluetoothProfile, wParam);
    case MsgConnectionCount: return status(StatusMessage::ConnectionCount, wParam);
    case MsgBluetoothAudio: return status(StatusMessage::BluetoothProfile, wParam & 0x4);
    case MsgSensor:
      return OrientationEvent{wParam == 0 ? NoOrientation : static_cast<int>(wParam & 0xF)};
    default: return std::nullopt;  // erase-background and the rest: nothing to do
  }
}

}  // namespace kiv
