// The finger on the screen: press, move and release, handed to the view
// under it.
#pragma once

#include <cstdint>

namespace kiv {

struct App;

struct PointerState {
  uint8_t pressed = 0;
};

void onPointer(App& app, uint32_t message, int x, int y);

}  // namespace kiv
