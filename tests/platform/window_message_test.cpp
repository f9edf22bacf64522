/*
 * Runs a table of raw window messages through eventFromMessage and compares each result with the
 * expected event, or with nothing where the message has no meaning to the program.
 */
#include "platform/window_message.h"

#include <gtest/gtest.h>

using namespace kiv;

TEST(WindowMessage, NumberedMessagesBecomeTheirEvents) {
  struct Case {
    uint32_t id;
    // What this holds depends on the message: a key code, a command number, a timer id, or for
    // MsgSetFocus a flag that becomes the event's second field.
    uintptr_t wParam;
    intptr_t lParam;
    // Empty when the message must yield no event, as for an unknown id or a setting change other
    // than the display's.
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
      {MsgTimer, 1029, 0, TimerEvent{1029}},
      // Pointer coordinates are signed 16-bit halves of lParam.
      {MsgPointerDown, 0, pointLParam(-5, 300), PointerEvent{PointerPhase::Down, -5, 300}},
      {MsgPointerMove, 0, pointLParam(7, -1), PointerEvent{PointerPhase::Move, 7, -1}},
      {MsgPointerUp, 0, pointLParam(32767, -32768), PointerEvent{PointerPhase::Up, 32767, -32768}},
      {MsgBringToFront, 0, 0, RaiseEvent{}},
      {MsgEraseBackground, 0, 0, std::nullopt},
      {0x8001, 0, 0, std::nullopt},
  };
  // The id printed on failure is decimal, and the two MsgSetFocus rows share one.
  for (const Case& c : cases) EXPECT_EQ(eventFromMessage(c.id, c.wParam, c.lParam), c.want) << c.id;
}
