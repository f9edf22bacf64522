// One JSON line of observable state for scripts and tests, its keys named
// as the state is named in the code.
#pragma once

#include <string>

namespace kiv {

struct App;

std::string stateReport(App& app);

}  // namespace kiv
