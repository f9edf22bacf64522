# SPDX-License-Identifier: GPL-3.0-or-later
"""Floods KIV's MPRIS service with a mix of calls until it is killed.

Usage: mpris_flood.py [IN_FLIGHT [KINDS]]

Keeps IN_FLIGHT calls (default 32) on their way at all times, each sent
again as soon as it is answered, taking turns among KINDS (a comma-separated
list of volume, playpause, next, seek, previous, setposition, metadata;
default all of them). A call that finds no KIV on the bus (it
has not started yet, or has just closed) is sent again a little later.
Every answer is counted by its D-Bus error name ("ok" for none) and the
counts are printed as one JSON line every second.
"""
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.mpris.MediaPlayer2.kiv"
OBJECT = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PROPERTIES = "org.freedesktop.DBus.Properties"
ABSENT_RETRY_MS = 20

KINDS = {
    "volume": lambda n: (PROPERTIES, "Set", GLib.Variant("(ssv)", (PLAYER, "Volume", GLib.Variant("d", n % 100 / 100)))),
    "playpause": lambda n: (PLAYER, "PlayPause", None),
    "next": lambda n: (PLAYER, "Next", None),
    "seek": lambda n: (PLAYER, "Seek", GLib.Variant("(x)", (2000000,))),
    "previous": lambda n: (PLAYER, "Previous", None),
    "setposition": lambda n: (PLAYER, "SetPosition", GLib.Variant("(ox)", ("/org/kiv/track/t0", 1000000))),
    "metadata": lambda n: (PROPERTIES, "Get", GLib.Variant("(ss)", (PLAYER, "Metadata"))),
}
in_flight = int(sys.argv[1]) if len(sys.argv) > 1 else 32
kinds = [KINDS[k] for k in sys.argv[2].split(",")] if len(sys.argv) > 2 else list(KINDS.values())
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
answers = {}


def calls():
    n = 0
    while True:
        for kind in kinds:
            n += 7
            yield kind(n)


mix = calls()


def send():
    interface, method, parameters = next(mix)
    bus.call(NAME, OBJECT, interface, method, parameters, None, Gio.DBusCallFlags.NO_AUTO_START, 10000, None,
             answered)


def answered(connection, result):
    retry = 0
    try:
        connection.call_finish(result)
        key = "ok"
    except GLib.Error as e:
        key = Gio.DBusError.get_remote_error(e) or e.message
        if key in ("org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner"):
            retry = ABSENT_RETRY_MS
    answers[key] = answers.get(key, 0) + 1
    if retry:
        GLib.timeout_add(retry, lambda: send() and False)
    else:
        send()


def report():
    print(json.dumps(answers), flush=True)
    return True


for _ in range(in_flight):
    send()
GLib.timeout_add(1000, report)
GLib.MainLoop().run()
