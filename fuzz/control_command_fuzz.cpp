// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as one command on the control socket: the command reader must
// neither crash nor take more than it was sent. What it accepts is the
// command exactly: an "open" path that may be opened, a volume in range,
// nothing hidden behind a NUL.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/linux/unix_instance_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string command(reinterpret_cast<const char*>(data), size);
  std::optional<kiv::Event> event = kiv::commandEvent(command);
  if (!event) return 0;
  if (command.find('\0') != std::string::npos) std::abort();
  if (const auto* open = std::get_if<kiv::OpenPathEvent>(&*event)) {
    if (command != "open " + open->path || !kiv::isOpenablePath(open->path)) std::abort();
  } else if (const auto* c = std::get_if<kiv::CommandEvent>(&*event)) {
    if (c->id == kiv::Command::SetVolume && (c->param < 0 || c->param > 100)) std::abort();
  }
  return 0;
}
