// SPDX-License-Identifier: GPL-3.0-or-later
// Which session bus the program's libraries reach.
#pragma once

namespace kiv {

// Where no session bus address is set, points the process at the session's
// bus socket ($XDG_RUNTIME_DIR/bus) when there is one, and otherwise at no
// bus: GLib and libdbus (SDL's) would each start a bus of their own for an
// X display, left running after the program ends with nobody to use it.
// Call before any thread exists: it sets the environment.
void settleSessionBusAddress();

}  // namespace kiv
