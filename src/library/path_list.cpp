#include "library/path_list.h"

#include <algorithm>

#include "library/path_order.h"

namespace kiv {

void sortPathList(PathList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return pathLess(a, b); });
}

}  // namespace kiv
