// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user folders of the XDG base directories.
#pragma once

#include <string>

namespace kiv {

// $XDG_<NAME>_HOME when it is an absolute path, else $HOME + fallback.
std::string xdgFolder(const char* variable, const char* homeFallback);
inline std::string configFolder() { return xdgFolder("XDG_CONFIG_HOME", "/.config") + "/kiv"; }
inline std::string stateFolder() { return xdgFolder("XDG_STATE_HOME", "/.local/state") + "/kiv"; }
inline std::string cacheFolder() { return xdgFolder("XDG_CACHE_HOME", "/.cache") + "/kiv"; }
inline std::string dataFolder() { return xdgFolder("XDG_DATA_HOME", "/.local/share"); }

// The folder of the control socket, made private on the way:
// $XDG_RUNTIME_DIR/kiv, else /tmp/kiv-<uid>; when that one is not ours alone
// (another user may have made it first), "run" in the cache folder. Empty
// when no private folder can be had.
std::string controlFolder();

}  // namespace kiv
