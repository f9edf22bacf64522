#include "app/entry.h"

namespace kiv {
int runProgram(int, char**) { return 0; }
}  // namespace kiv
