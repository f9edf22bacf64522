# SPDX-License-Identifier: GPL-3.0-or-later
'''Phone services that answer late: UPower, logind, ModemManager,
NetworkManager, BlueZ, feedbackd and iio-sensor-proxy on one bus (the
private bus stands in for both), each read held until the test lets go.

Control (org.kiv.Held at /): Count() -> u, the reads waiting; Release(),
which answers them and every read after it at once.
'''

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PROPS = 'org.freedesktop.DBus.Properties'
MANAGER = 'org.freedesktop.DBus.ObjectManager'
MM = 'org.freedesktop.ModemManager1'
MODEM = '/org/freedesktop/ModemManager1/Modem/0'
SENSOR = 'net.hadess.SensorProxy'

# (path, interface) -> properties, as each service would give them.
PROPERTIES = {
    ('/org/freedesktop/UPower', 'org.freedesktop.UPower'): {'OnBattery': True},
    ('/org/freedesktop/UPower/devices/DisplayDevice', 'org.freedesktop.UPower.Device'):
        {'IsPresent': True, 'Percentage': 64.0},
    ('/org/freedesktop/login1', 'org.freedesktop.login1.Manager'): {'IdleHint': False},
    ('/org/freedesktop/NetworkManager', 'org.freedesktop.NetworkManager'):
        {'State': dbus.UInt32(70), 'WirelessEnabled': True, 'WwanEnabled': True},
    ('/org/sigxcpu/Feedback', 'org.sigxcpu.Feedback'): {'Profile': 'quiet'},
    ('/net/hadess/SensorProxy', SENSOR): {'HasAccelerometer': True, 'AccelerometerOrientation': 'left-up'},
}
MANAGED = {
    '/org/freedesktop/ModemManager1': {
        dbus.ObjectPath(MODEM): {
            MM + '.Modem': {'SignalQuality': dbus.Struct((dbus.UInt32(70), True), signature='ub'),
                            'PowerState': dbus.UInt32(3)},
            MM + '.Modem.Modem3gpp': {'OperatorName': 'Late Carrier'},
            MM + '.Modem.Voice': {'Calls': dbus.Array([], signature='o')},
        },
    },
    '/': {},
}


class Held(dbus.service.FallbackObject):
    def __init__(self, bus):
        super().__init__(bus, '/')
        self.waiting = []
        self.released = False

    def later(self, answer, reply, error):
        if self.released:
            answer(reply, error)
        else:
            self.waiting.append((answer, reply, error))

    @dbus.service.method(PROPS, in_signature='s', out_signature='a{sv}', rel_path_keyword='path',
                         async_callbacks=('reply', 'error'))
    def GetAll(self, interface, path, reply, error):
        def answer(reply, error):
            reply(dbus.Dictionary(PROPERTIES.get((path, interface), {}), signature='sv'))
        self.later(answer, reply, error)

    @dbus.service.method(PROPS, in_signature='ss', out_signature='v', rel_path_keyword='path',
                         async_callbacks=('reply', 'error'))
    def Get(self, interface, name, path, reply, error):
        def answer(reply, error):
            props = PROPERTIES.get((path, interface), {})
            if name in props:
                reply(props[name])
            else:
                error(dbus.exceptions.DBusException('no such property', name=PROPS + '.Error'))
        self.later(answer, reply, error)

    @dbus.service.method(MANAGER, in_signature='', out_signature='a{oa{sa{sv}}}', rel_path_keyword='path',
                         async_callbacks=('reply', 'error'))
    def GetManagedObjects(self, path, reply, error):
        self.later(lambda reply, error: reply(MANAGED.get(path, {})), reply, error)

    @dbus.service.method(SENSOR, in_signature='', out_signature='', async_callbacks=('reply', 'error'))
    def ClaimAccelerometer(self, reply, error):
        self.later(lambda reply, error: reply(), reply, error)

    @dbus.service.method('org.kiv.Held', in_signature='', out_signature='u')
    def Count(self):
        return len(self.waiting)

    @dbus.service.method('org.kiv.Held', in_signature='', out_signature='')
    def Release(self):
        self.released = True
        for answer, reply, error in self.waiting:
            answer(reply, error)
        self.waiting = []


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
held = Held(bus)
names = [dbus.service.BusName(n, bus) for n in (
    'org.freedesktop.UPower', 'org.freedesktop.login1', MM, 'org.freedesktop.NetworkManager', 'org.bluez',
    'org.sigxcpu.Feedback', SENSOR, 'org.kiv.Held')]
GLib.MainLoop().run()
