// Keys: volume steps, fast seek, the quit and background keys, and the
// arrow remapping that follows the screen's rotation.
#pragma once

#include <cstdint>

namespace kiv {

struct App;

enum : uint32_t {
  VkReturn = 0x0D,
  VkLeft = 0x25,
  VkUp = 0x26,
  VkRight = 0x27,
  VkDown = 0x28,
  VkSystem2 = 0x5C,
  VkF1 = 0x70,
  VkF2 = 0x71,
  VkF3 = 0x72,  // talk key
  VkF4 = 0x73,  // end key
  VkF6 = 0x75,  // volume up
  VkF7 = 0x76,  // volume down
  VkApp3 = 0xC3,
};

struct KeyState {
  int32_t seekRepeatCount = 0;
  uint8_t seeking = 0;
  int32_t seekThumbX = 0;
  uint8_t keyGuard = 0;
  uint8_t backlightKeyToggle = 0;
};

uint32_t remapArrowKey(uint32_t key, int deviceRotation, int drawRotation);
void onKeyDown(App& app, uint32_t key);
void onKeyUp(App& app, uint32_t key);
void volumeStep(App& app, int step);

}  // namespace kiv
