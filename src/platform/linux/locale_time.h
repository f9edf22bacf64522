// SPDX-License-Identifier: GPL-3.0-or-later
// The locale's time format turned into the clock's picture syntax.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

// An strftime time format ("%H:%M:%S", "%r") as a picture without seconds
// or the AM/PM marker; conversions it does not know are left out.
std::string timePictureFromStrftime(std::string_view format);
// The LC_TIME locale's (from the environment) short time picture.
std::string localeShortTimePicture();

}  // namespace kiv
