// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the arguments of an MPRIS method call or property write, as
// the bus delivers them (checked, in normal form): the service must neither
// crash nor post what it should refuse. The first byte picks the method or
// property, the second the arguments' type; the rest is their serialised
// value.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <variant>

#include "platform/linux/mpris_service.h"
#include "platform/linux/unix_instance_channel.h"

namespace {

constexpr const char* Methods[] = {"Raise", "Quit", "Next", "Previous",    "Pause",   "PlayPause",
                                   "Stop",  "Play", "Seek", "SetPosition", "OpenUri", "Other"};
constexpr const char* Properties[] = {"Volume", "LoopStatus", "Shuffle", "Rate", "Position"};
constexpr const char* Types[] = {"()", "(x)", "(ox)", "(s)", "d", "s", "b", "(sx)", "v", "x"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t methods = std::size(Methods), names = methods + std::size(Properties);
  const uint8_t pick = data[0] % names;
  GVariant* raw = g_variant_ref_sink(g_variant_new_from_data(
      G_VARIANT_TYPE(Types[data[1] % std::size(Types)]), data + 2, size - 2, FALSE, nullptr, nullptr));
  GVariant* value = g_variant_get_normal_form(raw);
  kiv::MprisAction action = pick < methods ? kiv::mprisMethodAction(Methods[pick], value)
                                           : kiv::mprisPropertyWrite(Properties[pick - methods], value);
  g_variant_unref(value);
  g_variant_unref(raw);
  if (action.event && !action.error.empty()) std::abort();
  if (const auto* open = action.event ? std::get_if<kiv::OpenPathEvent>(&*action.event) : nullptr)
    if (!kiv::isOpenablePath(open->path)) std::abort();
  if (const auto* c = action.event ? std::get_if<kiv::CommandEvent>(&*action.event) : nullptr)
    if (c->id == kiv::Command::SetVolume && (c->param < 0 || c->param > 100)) std::abort();
  return 0;
}
