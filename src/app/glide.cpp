#include "app/glide.h"

#include "context/app.h"
#include "screens/album_flow.h"

namespace kiv {

namespace {

// Each step covers the drag's distance per this many ms of its duration,
// and the glide loses a tenth of its speed per step.
constexpr int GlideWindowMs = 150;
constexpr double GlideDecay = 0.9;

}  // namespace

bool glideListStep(PointerState& p, ScrollList& list) {
  if (p.dragY == 0) return false;
  int step = p.dragTimeY == 0 ? 0 : static_cast<int>(p.dragY * GlideWindowMs / p.dragTimeY);
  if (step == 0) {
    stopGlide(p);
    list.overscrolled = false;
    // A glide that dies out past an end must not leave the list resting there.
    if (list.offset > 0) list.offset = 0;
    if (list.offset < list.lowest) list.offset = list.lowest;
    return false;
  }
  scrollList(p, list, step);
  p.dragY *= GlideDecay;
  return true;
}

void glideStep(App& app) {
  PointerState& p = app.pointer;
  if (app.lists.viewMode == ViewMode::AlbumFlowView) {
    flowGlideStep(app);
    return;
  }
  if (p.pressed) return;
  ScrollList* list = activeList(app);
  if (list && glideListStep(p, *list)) {
    app.repaintNeeded = true;
    return;
  }
  // The player keeps no motion between ticks: its swipes act while the
  // finger moves.
  if (app.lists.viewMode == ViewMode::PlayerView) stopGlide(p);
}

}  // namespace kiv
