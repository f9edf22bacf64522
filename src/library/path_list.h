// An ordered list of owned paths. A cursor into it is an index: it stays
// valid while paths are appended, the only growth the play queue sees.
#pragma once

#include <string>
#include <vector>

namespace kiv {

using PathList = std::vector<std::string>;

// Stable: paths that compare equal keep their order.
void sortPathList(PathList& list);

}  // namespace kiv
