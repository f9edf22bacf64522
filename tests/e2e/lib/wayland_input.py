#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A virtual pointer and keyboard on a wlroots compositor, spoken over the
# Wayland wire protocol itself (no client library needed). A headless
# compositor has no input devices, so its seat offers no pointer until this
# one joins it, and a keyboard only while one is plugged in.
# Reads commands from standard input, one a line, and answers "ok" to each:
#   move X Y     the pointer to (X, Y) on an output of the size given at start
#   press        the left button down      release   the left button up
#   plug         a keyboard joins the seat (as an on-screen one does)
#   unplug       it leaves again
# Usage: wayland_input.py WIDTH HEIGHT   (WAYLAND_DISPLAY, XDG_RUNTIME_DIR set)
import os
import socket
import struct
import sys
import time

BTN_LEFT = 0x110
# A whole keymap, as a compositor hands its clients the keyboard's.
KEYMAP = b"""xkb_keymap {
  xkb_keycodes "kiv" { minimum = 8; maximum = 255; <ESC> = 9; <AE01> = 10; };
  xkb_types "kiv" { include "complete" };
  xkb_compat "kiv" { include "complete" };
  xkb_symbols "kiv" { key <ESC> { [ Escape ] }; key <AE01> { [ 1, exclam ] }; };
};
\0"""


class Wire:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2  # 1 is the display
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b"", fds=()):
        message = struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload
        if fds:
            socket.send_fds(self.sock, [message], list(fds))
        else:
            self.sock.sendall(message)

    def events(self):
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                yield obj, word & 0xFFFF, body
            chunk = self.sock.recv(65536)
            if not chunk:
                raise SystemExit("the compositor went away")
            self.buffer += chunk


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(body, at):
    (length,) = struct.unpack_from("<I", body, at)
    text = body[at + 4 : at + 4 + length - 1].decode()
    return text, at + 4 + length + (-length % 4)


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    wire = Wire(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
    registry, done = wire.new_id(), wire.new_id()
    wire.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    wire.send(1, 0, struct.pack("<I", done))  # wl_display.sync
    bound = {}

    def bind(name, interface):
        bound[interface] = wire.new_id()
        wire.send(registry, 0, struct.pack("<I", name) + string(interface) + struct.pack("<II", 1, bound[interface]))

    for obj, opcode, body in wire.events():
        if obj == registry and opcode == 0:  # wl_registry.global
            (name,) = struct.unpack_from("<I", body)
            interface, _ = read_string(body, 4)
            if interface in ("zwlr_virtual_pointer_manager_v1", "zwp_virtual_keyboard_manager_v1", "wl_seat"):
                if interface not in bound:
                    bind(name, interface)
        elif obj == 1 and opcode == 0:  # wl_display.error
            raise SystemExit("protocol error")
        elif obj == done:
            break
    if "zwlr_virtual_pointer_manager_v1" not in bound:
        raise SystemExit("the compositor has no virtual pointers")
    pointer = wire.new_id()
    # create_virtual_pointer on the default seat
    wire.send(bound["zwlr_virtual_pointer_manager_v1"], 0, struct.pack("<II", 0, pointer))
    keyboard = None

    def stamp():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "move":
            x, y = int(words[1]), int(words[2])
            wire.send(pointer, 1, struct.pack("<IIIII", stamp(), x, y, width, height))  # motion_absolute
        elif words[0] in ("press", "release"):
            wire.send(pointer, 2, struct.pack("<III", stamp(), BTN_LEFT, 1 if words[0] == "press" else 0))
        elif words[0] == "plug" and keyboard is None:
            if "zwp_virtual_keyboard_manager_v1" not in bound or "wl_seat" not in bound:
                raise SystemExit("the compositor has no virtual keyboards")
            keyboard = wire.new_id()
            wire.send(bound["zwp_virtual_keyboard_manager_v1"], 0, struct.pack("<II", bound["wl_seat"], keyboard))
            keymap = os.memfd_create("keymap")
            os.write(keymap, KEYMAP)
            wire.send(keyboard, 0, struct.pack("<II", 1, len(KEYMAP)), fds=[keymap])  # xkb v1
            os.close(keymap)
        elif words[0] == "unplug" and keyboard is not None:
            wire.send(keyboard, 3)  # destroy
            keyboard = None
        wire.send(pointer, 4)  # frame
        # A round trip: the compositor has taken the event when "ok" comes.
        done = wire.new_id()
        wire.send(1, 0, struct.pack("<I", done))
        for obj, opcode, _ in wire.events():
            if obj == 1 and opcode == 0:
                raise SystemExit("protocol error")
            if obj == done:
                break
        print("ok", flush=True)


if __name__ == "__main__":
    main()
