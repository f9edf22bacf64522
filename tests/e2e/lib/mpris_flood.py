"""Floods KIV's MPRIS service with a mix of calls until it is killed.

Usage: mpris_flood.py [IN_FLIGHT]

Keeps IN_FLIGHT calls (default 32) on their way at all times, each sent
again as soon as it is answered: Volume writes, PlayPause, Next, Previous,
Seek, SetPosition, property reads. A call that finds no KIV on the bus (it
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

in_flight = int(sys.argv[1]) if len(sys.argv) > 1 else 32
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
answers = {}


def calls():
    volume = 0
    while True:
        volume = (volume + 7) % 100
        yield PROPERTIES, "Set", GLib.Variant("(ssv)", (PLAYER, "Volume", GLib.Variant("d", volume / 100)))
        yield PLAYER, "PlayPause", None
        yield PLAYER, "Next", None
        yield PLAYER, "Seek", GLib.Variant("(x)", (2000000,))
        yield PLAYER, "Previous", None
        yield PLAYER, "SetPosition", GLib.Variant("(ox)", ("/org/kiv/track/t0", 1000000))
        yield PROPERTIES, "Get", GLib.Variant("(ss)", (PLAYER, "Metadata"))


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
