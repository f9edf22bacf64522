# SPDX-License-Identifier: GPL-3.0-or-later
'''ModemManager mock: one registered modem with voice calls.

Parameters: OperatorName (s), SignalQuality (u).
Control (org.freedesktop.DBus.Mock): AddCall(s number, i state) -> o,
SetCallState(o call, i state, u reason), RemoveCall(o call),
RemoveModem().
'''

import dbus

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MM = 'org.freedesktop.ModemManager1'
MODEM = '/org/freedesktop/ModemManager1/Modem/0'


def load(mock, parameters):
    mock.call_count = 0
    mock.AddObject(MODEM, MM + '.Modem', {
        'State': dbus.Int32(8),
        'PowerState': dbus.UInt32(3),
        'SignalQuality': dbus.Struct((dbus.UInt32(parameters.get('SignalQuality', 50)), True), signature='ub'),
    }, [])
    modem = mockobject.objects[MODEM]
    modem.AddProperties(MM + '.Modem.Modem3gpp', {'OperatorName': parameters.get('OperatorName', '')})
    modem.AddProperties(MM + '.Modem.Voice', {'Calls': dbus.Array([], signature='o')})


@dbus.service.method(MOCK_IFACE, in_signature='si', out_signature='o')
def AddCall(self, number, state):
    self.call_count += 1
    path = dbus.ObjectPath('/org/freedesktop/ModemManager1/Call/%d' % self.call_count)
    direction = 1 if state in (3, 6) else 2
    self.AddObject(path, MM + '.Call', {'State': dbus.Int32(state), 'StateReason': dbus.Int32(2),
                                         'Direction': dbus.Int32(direction), 'Number': number}, [])
    modem = mockobject.objects[MODEM]
    modem.Set(MM + '.Modem.Voice', 'Calls', modem.Get(MM + '.Modem.Voice', 'Calls') + [path])
    modem.EmitSignal(MM + '.Modem.Voice', 'CallAdded', 'o', [path])
    return path


@dbus.service.method(MOCK_IFACE, in_signature='oiu', out_signature='')
def SetCallState(self, path, state, reason):
    call = mockobject.objects[path]
    old = call.Get(MM + '.Call', 'State')
    call.Set(MM + '.Call', 'State', dbus.Int32(state))
    call.EmitSignal(MM + '.Call', 'StateChanged', 'iiu', [old, dbus.Int32(state), dbus.UInt32(reason)])


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def RemoveCall(self, path):
    modem = mockobject.objects[MODEM]
    calls = [c for c in modem.Get(MM + '.Modem.Voice', 'Calls') if c != path]
    modem.Set(MM + '.Modem.Voice', 'Calls', dbus.Array(calls, signature='o'))
    modem.EmitSignal(MM + '.Modem.Voice', 'CallDeleted', 'o', [path])
    self.RemoveObject(path)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='')
def RemoveModem(self):
    self.RemoveObject(MODEM)
    self.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesRemoved', 'oas',
                    [dbus.ObjectPath(MODEM), [MM + '.Modem', MM + '.Modem.Modem3gpp', MM + '.Modem.Voice']])
