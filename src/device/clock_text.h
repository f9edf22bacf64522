// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's clock text from a time picture: h/hh (12-hour), H/HH
// (24-hour), m/mm, s/ss, t/tt (A/P, AM/PM); text in single quotes and any
// other character stand as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kiv {

std::string formatTimePicture(const LocalTime& time, std::string_view picture);

}  // namespace kiv
