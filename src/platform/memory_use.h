// SPDX-License-Identifier: GPL-3.0-or-later
// How the process's allocator treats memory the program has given back.
#pragma once

namespace kiv {

// Call before any thread starts. A user's own MALLOC_* or GLIBC_TUNABLES
// choice stands.
void settleAllocator();

}  // namespace kiv
