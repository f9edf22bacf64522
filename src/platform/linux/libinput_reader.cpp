// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: a libinput context on seat0 through udev (devices that come
// later join it) or on the named event devices; touch, key and device-removal
// events as records; libinput's calibration matrix from udev
// (LIBINPUT_CALIBRATION_MATRIX) is applied by libinput itself.
// Leaves out: seats other than seat0, logind's device handover (the user needs
// the input group), pointer, tablet, switch and gesture events.
#include "platform/linux/libinput_reader.h"

#include <fcntl.h>
#include <libinput.h>
#include <libudev.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace kiv {

namespace {

// Why the last device could not be opened, for the message.
thread_local int lastOpenError = 0;

int openRestricted(const char* path, int flags, void*) {
  // O_CLOEXEC keeps the device descriptors out of programs that this process starts.
  int fd = ::open(path, flags | O_CLOEXEC);
  lastOpenError = fd < 0 ? errno : 0;
  // libinput expects a negative errno here. lastOpenError keeps the same reason for openDevices(),
  // because libinput_path_add_device() reports failure only as null.
  return fd < 0 ? -errno : fd;
}

void closeRestricted(int fd, void*) { ::close(fd); }

const libinput_interface Interface = {openRestricted, closeRestricted};

bool isUseful(libinput_device* device) {
  return libinput_device_has_capability(device, LIBINPUT_DEVICE_CAP_TOUCH) ||
         libinput_device_has_capability(device, LIBINPUT_DEVICE_CAP_KEYBOARD);
}

// libinput tells stderr of every device it cannot use; KIV's own message
// says what went wrong, once, in its words.
void quiet(libinput*, libinput_log_priority, const char*, va_list) {}

libinput* quietened(libinput* input) {
  // Accepts null, so a context that could not be created passes straight through to the caller's
  // check.
  if (input) libinput_log_set_handler(input, quiet);
  return input;
}

uintptr_t idOf(libinput_event* event) {
  // The device's address serves as its id: events of one device, its removal included, carry the
  // same number. It is only compared as a number and keeps no reference to the device.
  return reinterpret_cast<uintptr_t>(libinput_event_get_device(event));
}

}  // namespace

LibinputReader::~LibinputReader() { close(); }

bool LibinputReader::open(const std::vector<std::string>& devices) {
  // Lets an open reader be opened again: the old context goes before a new one is made.
  close();
  error_.clear();
  bool ok = devices.empty() ? openSeat() : openDevices(devices);
  // Undoes a half-finished open, so fd() gives -1 after a failure. close() leaves error_ alone,
  // and the reason can still be read.
  if (!ok) close();
  return ok;
}

bool LibinputReader::openSeat() {
  udev_ = udev_new();
  // When udev_new() fails, input_ stays null from the close() in open(), so the check below covers
  // both failures.
  if (udev_) input_ = quietened(libinput_udev_create_context(&Interface, nullptr, udev_));
  if (!input_) {
    error_ = "no input: libinput cannot start";
    return false;
  }
  if (libinput_udev_assign_seat(input_, "seat0") != 0) {
    error_ = "no input: libinput cannot take seat0";
    return false;
  }
  // Assigning the seat queues an added event for each device found, so the count is known before
  // any input is waited for.
  if (takeAddedDevices() == 0) {
    error_ =
        "no input devices: seat0 has no touch screen, buttons or keys that this user may read "
        "(is the user in the input group?)";
    return false;
  }
  return true;
}

bool LibinputReader::openDevices(const std::vector<std::string>& devices) {
  input_ = quietened(libinput_path_create_context(&Interface, nullptr));
  if (!input_) {
    error_ = "no input: libinput cannot start";
    return false;
  }
  for (const std::string& path : devices) {
    // Cleared for each path, so that an error from an earlier device is not reported for this one.
    lastOpenError = 0;
    // Null means refused, and a single refused device fails the whole open, even if the others
    // work.
    if (libinput_path_add_device(input_, path.c_str())) continue;
    // libinput looks the device up before it opens it.
    struct stat st {};
    // With no error from the open callback, stat tells a path that is not there ("No such file or
    // directory") from one that exists but that libinput will not take, which gets the general
    // wording below.
    if (!lastOpenError && ::stat(path.c_str(), &st) != 0) lastOpenError = errno;
    error_ = "no input devices: " + path + ": " +
             (lastOpenError ? std::strerror(lastOpenError) : "not an input device libinput can use");
    return false;
  }
  if (takeAddedDevices() == 0) {
    error_ = "no input devices: none of the devices given has a touch screen, buttons or keys";
    return false;
  }
  return true;
}

int LibinputReader::takeAddedDevices() {
  int useful = 0;
  // Added events can be fetched only after a dispatch. The loop then empties the queue, so any
  // other event that arrived during opening is discarded.
  libinput_dispatch(input_);
  while (libinput_event* event = libinput_get_event(input_)) {
    if (libinput_event_get_type(event) == LIBINPUT_EVENT_DEVICE_ADDED &&
        isUseful(libinput_event_get_device(event)))
      ++useful;
    libinput_event_destroy(event);
  }
  return useful;
}

void LibinputReader::close() {
  // Dropping the last reference makes libinput close its devices through closeRestricted. The
  // context goes before the udev object it was built on, and the nulls set below make a second
  // close(), such as the destructor's, do nothing.
  if (input_) libinput_unref(input_);
  if (udev_) udev_unref(udev_);
  input_ = nullptr;
  udev_ = nullptr;
}

int LibinputReader::fd() const { return input_ ? libinput_get_fd(input_) : -1; }

void LibinputReader::read(int width, int height, std::vector<LibinputRecord>& out) {
  if (!input_) return;
  libinput_dispatch(input_);
  // A panel size of zero or less is taken as 1, which keeps a negative number from turning into a
  // huge unsigned width.
  uint32_t w = static_cast<uint32_t>(width > 0 ? width : 1),
           h = static_cast<uint32_t>(height > 0 ? height : 1);
  while (libinput_event* event = libinput_get_event(input_)) {
    LibinputRecord r;
    // Taken while the event is still alive, since the device is reached through it.
    r.device = idOf(event);
    bool keep = true;
    switch (libinput_event_get_type(event)) {
      case LIBINPUT_EVENT_TOUCH_DOWN:
      case LIBINPUT_EVENT_TOUCH_MOTION: {
        libinput_event_touch* touch = libinput_event_get_touch_event(event);
        r.kind = libinput_event_get_type(event) == LIBINPUT_EVENT_TOUCH_DOWN
                     ? LibinputRecord::Kind::TouchDown
                     : LibinputRecord::Kind::TouchMotion;
        r.slot = libinput_event_touch_get_seat_slot(touch);
        // Scaled from the device's own range to the panel: a touch halfway across an 800 pixel
        // width gives x = 400.
        r.x = libinput_event_touch_get_x_transformed(touch, w);
        r.y = libinput_event_touch_get_y_transformed(touch, h);
        r.timeMs = libinput_event_touch_get_time(touch);
        break;
      }
      case LIBINPUT_EVENT_TOUCH_UP:
      case LIBINPUT_EVENT_TOUCH_CANCEL:
        r.kind = libinput_event_get_type(event) == LIBINPUT_EVENT_TOUCH_UP
                     ? LibinputRecord::Kind::TouchUp
                     : LibinputRecord::Kind::TouchCancel;
        // libinput gives no position for a lifted or cancelled touch, so x and y are not set; the
        // slot ties the record to the touch that went down.
        r.slot = libinput_event_touch_get_seat_slot(libinput_event_get_touch_event(event));
        r.timeMs = libinput_event_touch_get_time(libinput_event_get_touch_event(event));
        break;
      case LIBINPUT_EVENT_KEYBOARD_KEY: {
        libinput_event_keyboard* key = libinput_event_get_keyboard_event(event);
        r.kind = LibinputRecord::Kind::Key;
        r.code = libinput_event_keyboard_get_key(key);
        r.pressed = libinput_event_keyboard_get_key_state(key) == LIBINPUT_KEY_STATE_PRESSED;
        break;
      }
      case LIBINPUT_EVENT_DEVICE_REMOVED: r.kind = LibinputRecord::Kind::DeviceRemoved; break;
      // Other types, among them touch frames and devices added later, yield no record but are
      // still destroyed below.
      default: keep = false; break;
    }
    // The caller owns each fetched event. The record holds only copied values, so it can outlive
    // it.
    libinput_event_destroy(event);
    if (keep) out.push_back(r);
  }
}

}  // namespace kiv
