// SPDX-License-Identifier: GPL-3.0-or-later
// Touches, buttons and keys from libinput: the seat's devices through udev,
// or event devices named on the command line.
#pragma once

#include <string>
#include <vector>

#include "platform/linux/libinput_translation.h"

struct libinput;
struct udev;

namespace kiv {

class LibinputReader {
 public:
  LibinputReader() = default;
  ~LibinputReader();
  LibinputReader(const LibinputReader&) = delete;
  LibinputReader& operator=(const LibinputReader&) = delete;

  // No devices: every device of seat0. False with error() when none of the
  // devices can be read or none has a touch screen, buttons or keys.
  bool open(const std::vector<std::string>& devices);
  void close();
  // Readable when libinput has events; -1 while closed.
  int fd() const;
  // Appends what libinput has now, touches scaled to a width x height panel.
  void read(int width, int height, std::vector<LibinputRecord>& out);
  const std::string& error() const { return error_; }

 private:
  bool openSeat();
  bool openDevices(const std::vector<std::string>& devices);
  // Counts the devices added so far that have a touch screen or keys.
  int takeAddedDevices();

  udev* udev_ = nullptr;
  libinput* input_ = nullptr;
  std::string error_;
};

}  // namespace kiv
