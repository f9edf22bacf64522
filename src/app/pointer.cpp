#include "app/pointer.h"

#include "app/app.h"

namespace kiv {

void onPointer(App& app, uint32_t message, int, int) {
  // No view takes the finger yet; only the pressed state is kept.
  if (message == MsgPointerDown) app.pointer.pressed = 1;
  else if (message == MsgPointerUp) app.pointer.pressed = 0;
}

}  // namespace kiv
