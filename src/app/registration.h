// SPDX-License-Identifier: GPL-3.0-or-later
// The switches that register or unregister the program's remote-control
// endpoint: a D-Bus session service file that starts KIV on demand.
#pragma once

#include <string>

namespace kiv {

constexpr const char* RemoteControlBusName = "org.mpris.MediaPlayer2.kiv";

// dataHome is $XDG_DATA_HOME; program is the absolute path of kiv.
bool registerRemoteControl(const std::string& dataHome, const std::string& program, std::string& error);
bool unregisterRemoteControl(const std::string& dataHome, std::string& error);
std::string serviceFilePath(const std::string& dataHome);

}  // namespace kiv
