# SPDX-License-Identifier: GPL-3.0-or-later
'''oFono mock: one modem with a voice call manager. oFono has no
org.freedesktop.DBus.Properties: calls report with PropertyChanged(s, v).

Parameters: ModemName (s, default "ril_0").
Control (org.freedesktop.DBus.Mock): AddCall(s number, s state) -> o,
SetCallState(o call, s state), RemoveCall(o call), RemoveModem().
'''

import dbus

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'org.ofono'
MAIN_OBJ = '/'
MAIN_IFACE = 'org.ofono.Manager'
SYSTEM_BUS = True

CALL_MANAGER = 'org.ofono.VoiceCallManager'
CALL = 'org.ofono.VoiceCall'


def load(mock, parameters):
    mock.modem = '/' + parameters.get('ModemName', 'ril_0')
    mock.call_count = 0
    mock.calls = []
    mock.AddMethod(MAIN_IFACE, 'GetModems', '', 'a(oa{sv})',
                   'ret = [(self.modem, {"Online": dbus.Boolean(True)})] if self.modem in objects else []')
    mock.AddObject(mock.modem, 'org.ofono.Modem', {'Online': dbus.Boolean(True)}, [])
    modem = mockobject.objects[mock.modem]
    modem.root = mock
    modem.AddMethod(CALL_MANAGER, 'GetCalls', '', 'a(oa{sv})',
                    'ret = [(c, {"State": objects[c].Get("%s", "State")}) for c in self.root.calls]' % CALL)


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='o')
def AddCall(self, number, state):
    self.call_count += 1
    path = dbus.ObjectPath('%s/voicecall%02d' % (self.modem, self.call_count))
    properties = {'State': dbus.String(state), 'LineIdentification': dbus.String(number)}
    self.AddObject(path, CALL, properties, [])
    self.calls.append(path)
    mockobject.objects[self.modem].EmitSignal(CALL_MANAGER, 'CallAdded', 'oa{sv}', [path, properties])
    return path


@dbus.service.method(MOCK_IFACE, in_signature='os', out_signature='')
def SetCallState(self, path, state):
    call = mockobject.objects[path]
    call.Set(CALL, 'State', dbus.String(state))
    call.EmitSignal(CALL, 'PropertyChanged', 'sv', ['State', dbus.String(state, variant_level=1)])


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def RemoveCall(self, path):
    self.calls.remove(path)
    mockobject.objects[self.modem].EmitSignal(CALL_MANAGER, 'CallRemoved', 'o', [path])
    self.RemoveObject(path)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='')
def RemoveModem(self):
    self.RemoveObject(self.modem)
    self.EmitSignal(MAIN_IFACE, 'ModemRemoved', 'o', [dbus.ObjectPath(self.modem)])
