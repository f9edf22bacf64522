// SPDX-License-Identifier: GPL-3.0-or-later
// How a picture lies on its panel: upright, a quarter turn either way, or
// upside down. Left: its top on the panel's left, a quarter turn
// counter-clockwise; Right: its top on the right, a quarter turn clockwise.
// The numbers are the display orientation codes the log and scripts use.
#pragma once

#include <optional>

namespace kiv {

enum class Rotation : int {
  Upright = 0,
  Left = 1,
  UpsideDown = 2,
  Right = 4,
};

inline int rotationCode(Rotation r) { return static_cast<int>(r); }

// A display orientation code as a rotation; a code that names none is
// upright.
inline Rotation rotationFromCode(int code) {
  switch (code) {
    case 1: return Rotation::Left;
    case 2: return Rotation::UpsideDown;
    case 4: return Rotation::Right;
    default: return Rotation::Upright;
  }
}

// A clockwise turn in degrees as a rotation; none for other angles.
inline std::optional<Rotation> rotationFromDegrees(int clockwise) {
  switch (clockwise) {
    case 0: return Rotation::Upright;
    case 90: return Rotation::Right;
    case 180: return Rotation::UpsideDown;
    case 270: return Rotation::Left;
    default: return std::nullopt;
  }
}

inline bool isLandscape(Rotation r) { return r == Rotation::Left || r == Rotation::Right; }

}  // namespace kiv
