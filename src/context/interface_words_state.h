// SPDX-License-Identifier: GPL-3.0-or-later
// The interface's words as loaded, read by every screen that shows them.
#pragma once

#include <string>

namespace kiv {

struct InterfaceWords {
  std::string noService = "No Service";  // the status bar's words
  std::string flightMode = "Flight Mode";
};

}  // namespace kiv
