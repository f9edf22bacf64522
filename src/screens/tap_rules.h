// SPDX-License-Identifier: GPL-3.0-or-later
// When a release counts as a tap, and a tap as the second of a double tap.
#pragma once

#include <cstdint>

#include "context/screen_records.h"

namespace kiv {

// At most 9 units from the press on each axis and at least 31 ms after it.
bool isTap(int pressX, int pressY, uint32_t pressTick, int x, int y, uint32_t now);
// A tap within 250 ms and 40 units (each axis) of the remembered one is the
// second of a double tap, and the memory is cleared; otherwise this tap is
// remembered.
bool secondOfDoubleTap(TapMemory& memory, int x, int y, uint32_t now);

}  // namespace kiv
