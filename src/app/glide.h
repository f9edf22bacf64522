// The motion that goes on after the finger lifts, one step per frame tick.
#pragma once

namespace kiv {

struct App;
struct PointerState;
struct ScrollList;

// One step of a list glide or spring-back; false once it has ended.
bool glideListStep(PointerState& pointer, ScrollList& list);
// The frame timer's step for whatever the current view lets glide.
void glideStep(App& app);

}  // namespace kiv
