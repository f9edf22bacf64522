// One JSON line of observable state for scripts and tests, its keys named
// as the state is named in the code.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kiv {

struct App;

std::string stateReport(App& app);
// The same for other programs, who are told the frame gap by the reader.
PublishedState publishedState(App& app);

}  // namespace kiv
