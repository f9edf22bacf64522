// Where a list of rows may rest and be dragged, computed once per build.
#pragma once

namespace kiv {

struct ListMetrics {
  int screenHeight = 320;  // drawing pixels
  int touchHeight = 320;   // touch units
  int uiScale = 1;
  int buttonTop = 276;     // only logged
};

struct ScrollLimits {
  int lowest = 0;     // lowest rest position; 0 when the list fits
  int minOffset = 0;  // drag limits; both 0 when the list fits
  int maxOffset = 0;
  int thumbLength = 0;  // scroll-bar thumb; 0 when the list fits
};

// n rows of height rowHeight (drawing pixels) with extraMargin below them.
ScrollLimits scrollLimits(int rows, int rowHeight, int extraMargin, const ListMetrics& m);

}  // namespace kiv
