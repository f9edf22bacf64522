// SPDX-License-Identifier: GPL-3.0-or-later
// Where a list of rows may rest and be dragged, computed once per build from
// the library's row count.
#pragma once

#include "context/screen_records.h"

namespace kiv {

struct App;
struct Geometry;
struct ScrollList;

// n rows of height rowHeight (drawing pixels) with extraMargin below them.
ScrollLimits scrollLimits(int rows, int rowHeight, int extraMargin, const Geometry& g);

// A list just built with `rows` list rows: its limits, the log lines that
// name them (the count as countName), and the list at its top.
void setListLimits(App& app, ScrollLimits& limits, ScrollList& list, int rows, const char* countName);

}  // namespace kiv
