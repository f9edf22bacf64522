/*
 * Turns a list's row count and heights into its rest position, drag limits and scroll-bar thumb
 * length, all zero when the list fits.
 */
#include "library/scroll_limits.h"

namespace kiv {

ScrollLimits scrollLimits(int rows, int rowHeight, int extraMargin, const ListMetrics& m) {
  ScrollLimits limits;
  if (rowHeight <= 0 || m.uiScale <= 0) return limits;
  if (rows < m.screenHeight / rowHeight - 3) return limits;
  // 64-bit: a list of many thousand songs at scale 2 leaves int range.
  long long lowest = (m.screenHeight / 2 - static_cast<long long>(rows) * rowHeight - extraMargin) /
                     m.uiScale;
  // 20 rows of 44 on the default metrics: lowest = 160 - 880 = -720, drag from -800 to 80, thumb
  // 320 * 320 / 800 = 128.
  limits.lowest = static_cast<int>(lowest);
  limits.minOffset = static_cast<int>(lowest - m.touchHeight / 4);
  limits.maxOffset = m.touchHeight / 4;
  long long span = m.touchHeight / 4 - lowest;
  limits.thumbLength =
      span > 0 ? static_cast<int>(static_cast<long long>(m.screenHeight) * m.screenHeight / span)
               : m.screenHeight;
  return limits;
}

}  // namespace kiv
