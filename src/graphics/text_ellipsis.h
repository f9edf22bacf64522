// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that do not fit their box: cut at the end, or for a path at the
// start, with "…" in place of what is left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/text_layout.h"

namespace kiv {

enum class Ellipsis {
  End,   // "A very long ti…"
  Path,  // "…/Music/Album": whole folders from the end, else the last one cut
};

// What fits in maxLines lines of maxWidth pixels (maxLines 0: any number)
// when laid out as layoutText does: the text itself when it fits. Call with
// the library's lock held.
std::string fitWithEllipsis(const std::vector<FontFace*>& faces, int cellHeight, bool wantBold,
                            std::string_view text, LineBreaking breaking, int maxWidth, int maxLines,
                            Ellipsis kind);

}  // namespace kiv
