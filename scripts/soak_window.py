#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random use of the windowed program in real time (run by scripts/soak-window,
which sets up the screen, the bus, the stand-ins and the songs).

Usage: soak_window.py KIV MUSIC_ROOT BACKLIGHT_DIR SECONDS SEED

Taps, long presses, drags and keys through X across every screen; commands
over the control socket and over MPRIS (playerctl); second starts; calls,
battery, mains, network, Bluetooth, signal and operator changes and turns of
the orientation sensor from the D-Bus stand-ins; the focus lost to another
window and back. Songs of a few seconds end often in real GStreamer.
Resident memory, open files and threads are read every 10 s.

Fails on a crash, an early end or a hang, an exit status other than 0 after
SIGTERM, a sanitizer report of the program or of a `kiv` client started
here, or memory growth of 1 MB per hour or more after warm-up (not with
SOAK_LEAKS_ONLY, for ASan builds; without it a run needs 30 minutes).
"""
import collections
import json
import os
import random
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak_memory  # noqa: E402
from soak_quit_guard import CANCEL, on_bottom_bar, question_open  # noqa: E402

kiv, music, panel = sys.argv[1:4]
seconds = float(sys.argv[4])
rng = random.Random(int(sys.argv[5]))
work = os.environ["SOAK_WORK"]
transport = os.environ["SOAK_TRANSPORT"]
leaks_only = bool(os.environ.get("SOAK_LEAKS_ONLY"))

SCALE = 2  # a 480x640 window: 240x320 units
UNITS = (240, 320)
SAMPLE_SECONDS = 10
# Memory in use climbs for the first minutes of real use, until every
# screen, transition, window size and cover has been seen (about 8 minutes
# under heaptrack); the growth is measured after that, over 20 minutes at
# least, since a freed picture's megabyte more or less is the noise.
WARM_SECONDS = 600
LEAST_MEASURED_SECONDS = 1200
SANITIZER = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|Sanitizer:DEADLYSIGNAL")
MM = ("org.freedesktop.ModemManager1", "/org/freedesktop/ModemManager1")
MODEM = "/org/freedesktop/ModemManager1/Modem/0"
UPOWER = ("org.freedesktop.UPower", "/org/freedesktop/UPower")
NM = ("org.freedesktop.NetworkManager", "/org/freedesktop")
SENSOR = ("net.hadess.SensorProxy", "/net/hadess/SensorProxy")

counts = collections.Counter()
recent = collections.deque(maxlen=20)  # the last helpers run, for a failure's report
findings = []  # what fails the soak, as text
songs = sorted(os.path.join(folder, name) for folder, _, names in os.walk(music)
               for name in names if name.endswith((".mp3", ".wav")))


def run(*args, timeout=30):
    """Runs a helper; None when it hangs. A `kiv` client is a sanitizer build
    too: its report counts."""
    if args[1:] != ("--command", "state"):
        recent.append(f"{time.strftime('%H:%M:%S')} {' '.join(str(a) for a in args)}")
    try:
        done = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        counts["helper timeouts"] += 1
        return None
    except OSError as error:
        counts["helpers that could not start"] += 1
        print("soak-window:", error)
        return None
    if SANITIZER.search(done.stderr):
        findings.append(f"sanitizer report of {' '.join(args)}:\n{done.stderr}")
    return done


def xdo(*args):
    run("xdotool", *[str(a) for a in args])


def bus(service, method, *args):
    """A method of a stand-in on the private bus; its reply text."""
    done = run("gdbus", "call", "--system", "--dest", service[0], "--object-path", service[1],
               "--method", method, *args)
    return done.stdout if done and done.returncode == 0 else ""


def set_property(service, path, interface, name, value):
    bus((service[0], path), "org.freedesktop.DBus.Properties.Set", interface, name, value)


misses = 0


def state():
    """The program's state line, or None when it does not answer."""
    global misses
    done = run(kiv, "--command", "state", timeout=20)
    try:
        line = json.loads(done.stdout) if done and done.returncode == 0 else None
    except ValueError:
        line = None
    misses = 0 if line else misses + 1
    return line


# --- input through X -----------------------------------------------------

def point():
    return rng.randrange(UNITS[0]), rng.randrange(UNITS[1])


def bottom_bar_safe(y):
    """Answers an open Quit question with Cancel before a press on the bar."""
    if not on_bottom_bar(y):
        return True
    for _ in range(3):
        now = state()
        if now is None:
            return False
        if not question_open(now):
            return True
        xdo("mousemove", CANCEL[0] * SCALE, CANCEL[1] * SCALE, "mousedown", 1, "sleep", 0.05, "mouseup", 1)
        counts["quit questions cancelled"] += 1
        time.sleep(0.3)
    return False


# The buttons that lead from screen to screen, which random points seldom
# hit, by the screen last seen: the list screens' bottom bar (Back, Now
# Playing, Quit), now playing's top corners (back to the lists, the track
# list).
BUTTONS = {0: [(48, 290), (120, 290), (196, 290)], 1: [(48, 290), (120, 290), (196, 290)],
           2: [(20, 25), (220, 25)]}


def tap():
    buttons = BUTTONS.get(last["viewMode"], []) if last else []
    x, y = rng.choice(buttons) if buttons and rng.random() < 0.3 else point()
    if bottom_bar_safe(y):
        xdo("mousemove", x * SCALE, y * SCALE, "mousedown", 1, "sleep", 0.05, "mouseup", 1)
        counts["taps"] += 1


def long_press():
    x, y = point()
    if bottom_bar_safe(y):
        xdo("mousemove", x * SCALE, y * SCALE, "mousedown", 1, "sleep", rng.choice([0.6, 1.2, 2.5]), "mouseup", 1)
        counts["long presses"] += 1


def drag():
    (x1, y1), (x2, y2) = point(), point()
    if rng.random() < 0.6:  # mostly along the lists
        x2 = x1
    if not bottom_bar_safe(y1):
        return
    steps = rng.randint(3, 12)
    pause = rng.choice([0.01, 0.03, 0.08])  # flicks glide, slow drags stop
    chain = ["mousemove", x1 * SCALE, y1 * SCALE, "mousedown", 1]
    for i in range(1, steps + 1):
        chain += ["sleep", pause, "mousemove", (x1 + (x2 - x1) * i // steps) * SCALE,
                  (y1 + (y2 - y1) * i // steps) * SCALE]
    xdo(*chain, "mouseup", 1)
    counts["drags"] += 1


KEYS = ("Up Down Left Right Return KP_Enter F1 F2 F6 F7 plus minus XF86AudioPlay XF86AudioNext "
        "XF86AudioPrev XF86AudioRaiseVolume XF86AudioLowerVolume").split()


def key():
    """Any key but the quit keys; now and then the end key, the backlight
    key, or a held arrow (a seek on the time panel)."""
    kind = rng.random()
    if kind < 0.1:
        xdo("key", rng.choice(["F4", "Escape", "Super_L"]))
        counts["keys to the background"] += 1
    elif kind < 0.15:
        xdo("key", "F12")
        counts["backlight keys"] += 1
    elif kind < 0.3:
        arrow = rng.choice(["Left", "Right"])
        xdo("keydown", arrow, "sleep", rng.choice([0.7, 1.5, 3]), "keyup", arrow)
        counts["held keys"] += 1
    else:
        xdo("key", rng.choice(KEYS))
    counts["keys"] += 1


focus_window = None


def focus_away():
    """Another window takes the focus for a while, then KIV gets it back."""
    ours = run("xdotool", "search", "--name", "^KIV$")
    if not focus_window or not ours or not ours.stdout.split():
        return
    xdo("windowfocus", focus_window)
    time.sleep(rng.choice([0.3, 1, 3]))
    xdo("windowfocus", ours.stdout.split()[0])
    counts["focus lost and regained"] += 1


# --- other programs --------------------------------------------------------

def control_command():
    command = rng.choice(["play-pause", "next", "previous", f"volume={rng.randrange(101)}", "save-volume", "state"])
    run(kiv, "--command", command, timeout=20)
    counts["kiv --command"] += 1


def mpris():
    command = rng.choice([
        ["play"], ["pause"], ["play-pause"], ["stop"], ["next"], ["previous"],
        ["position", str(rng.randrange(8))], ["position", "2+"], ["position", "2-"],
        ["volume", f"{rng.random():.2f}"], ["loop", rng.choice(["None", "Track", "Playlist"])],
        ["shuffle", rng.choice(["On", "Off", "Toggle"])], ["open", "file://" + rng.choice(songs)],
        ["status"], ["metadata"], ["position"],
    ])
    run("playerctl", "-p", "kiv", *command, timeout=20)
    counts["playerctl"] += 1


def second_start():
    """A second start: it raises the running KIV, or hands it a song or folder."""
    target = rng.choice([[], [rng.choice(songs)], [os.path.dirname(rng.choice(songs))]])
    run(kiv, *target, timeout=60)
    counts["second starts"] += 1


# --- the phone's services ----------------------------------------------------

def status_change():
    kind = rng.randrange(10)
    if kind == 0:
        bus(UPOWER, "org.freedesktop.DBus.Mock.SetDeviceProperties", "/org/freedesktop/UPower/devices/DisplayDevice",
            f"{{'Percentage': <{rng.uniform(1, 100):.1f}>}}")
    elif kind == 1:
        bus(UPOWER, "org.freedesktop.DBus.Mock.SetDeviceProperties", "/org/freedesktop/UPower/devices/DisplayDevice",
            f"{{'State': <uint32 {rng.choice([1, 2, 4, 5])}>}}")
    elif kind == 2:
        set_property(UPOWER, UPOWER[1], "org.freedesktop.UPower", "OnBattery", rng.choice(["<true>", "<false>"]))
    elif kind in (3, 4):
        name = "WirelessEnabled" if kind == 3 else "WwanEnabled"
        bus(NM, "org.freedesktop.DBus.Mock.SetProperty", "/org/freedesktop/NetworkManager",
            "org.freedesktop.NetworkManager", name, rng.choice(["<true>", "<false>"]))
    elif kind == 5:
        bus(NM, "org.freedesktop.DBus.Mock.SetGlobalConnectionState", str(rng.choice([20, 70])))
    elif kind == 6:
        set_property(("org.bluez", ""), "/org/bluez/hci0", "org.bluez.Adapter1", "Powered",
                     rng.choice(["<true>", "<false>"]))
    elif kind == 7:
        set_property(("org.bluez", ""), transport, "org.bluez.MediaTransport1", "State",
                     rng.choice(["<'active'>", "<'idle'>"]))
    elif kind == 8:
        set_property(MM, MODEM, "org.freedesktop.ModemManager1.Modem", "SignalQuality",
                     f"<(uint32 {rng.randrange(101)}, true)>")
    else:
        set_property(MM, MODEM, "org.freedesktop.ModemManager1.Modem.Modem3gpp", "OperatorName",
                     f"<'{rng.choice(['Carrier', 'Другой', ''])}'>")
    counts["status changes"] += 1


def rotate():
    # Mostly between upright and on its side: the album flow opens and closes.
    turn = rng.choice(["normal", "normal", "left-up", "right-up", "bottom-up"])
    bus(SENSOR, "org.freedesktop.DBus.Mock.SetInternalProperty", SENSOR[0], "AccelerometerOrientation", f"<'{turn}'>")
    counts["rotations"] += 1


later = []  # (when, step) of the calls under way
calls = set()  # the stand-in's call paths not yet ended
connected = set()


def mm(method, *args):
    return bus(MM, "org.freedesktop.DBus.Mock." + method, *args)


def add_call(state):
    path = re.search(r"'(/[^']*)'", mm("AddCall", f"'555{rng.randrange(10000):04d}'", str(state)))
    if path:
        calls.add(path.group(1))
        return path.group(1)
    return None


def set_call(path, state, reason):
    if path in calls:
        mm("SetCallState", f"'{path}'", str(state), str(reason))
        if state == 4:
            connected.add(path)


def end_call(path, reason):
    if path in calls:
        mm("SetCallState", f"'{path}'", "7", str(reason))
        mm("RemoveCall", f"'{path}'")
        calls.discard(path)
        connected.discard(path)


def after(delay, step):
    later.append((time.monotonic() + delay, step))


def call():
    """A call of some kind: answered, missed, outgoing, or one waiting while
    another is connected. Its later steps run from the main loop."""
    if connected and rng.random() < 0.5:
        kind = "waiting"
    elif calls:
        return
    else:
        kind = rng.choice(["answered", "missed", "outgoing"])
    path = add_call({"answered": 3, "missed": 3, "outgoing": 1, "waiting": 6}[kind])
    if not path:
        return
    if kind == "answered":
        answer = rng.uniform(1, 3)
        after(answer, lambda: set_call(path, 4, 3))
        after(answer + rng.uniform(2, 10), lambda: end_call(path, 4))
    elif kind in ("missed", "waiting"):
        after(rng.uniform(1, 6), lambda: end_call(path, 5))
    else:
        after(1, lambda: set_call(path, 2, 0))
        if rng.random() < 0.5:
            after(2.5, lambda: set_call(path, 4, 3))
        after(rng.uniform(3, 8), lambda: end_call(path, 4))
    counts["calls"] += 1
    counts[f"calls {kind}"] += 1


def run_due_steps():
    now = time.monotonic()
    for entry in [e for e in later if e[0] <= now]:
        later.remove(entry)
        entry[1]()


ACTIONS = [(tap, 30), (long_press, 3), (drag, 15), (key, 15), (control_command, 6), (mpris, 7),
           (second_start, 1), (status_change, 8), (rotate, 5), (call, 3), (focus_away, 2)]


# --- what is watched -----------------------------------------------------------

last = None
seen = collections.Counter()  # the screens the state lines showed
VIEWS = {0: "folders", 1: "song list", 2: "now playing", 3: "album flow"}


def observe(now):
    """Counts song changes, and the songs played to their end, from the state
    lines read now and before."""
    global last
    if now is None:
        return
    seen[VIEWS[now["viewMode"]] if now["viewMode"] in VIEWS else now["viewMode"]] += 1
    for flag in ("trackListShown", "infoVisible"):
        seen[flag] += now.get(flag) is True
    seen["albumFlowInfoPanel"] += bool(now.get("infoPanelOpen"))
    if last and last.get("current") and now.get("current") != last["current"]:
        counts["song changes"] += 1
        if not last["Paused"] and 0 < last["DurationSeconds"] <= last["PositionSeconds"] + 2:
            counts["songs played to their end"] += 1
    last = now


samples = []  # (seconds since start, RSS KiB, open files, threads)


def sample(pid, start):
    try:
        samples.append((time.monotonic() - start, soak_memory.rss_kib(pid), soak_memory.open_files(pid),
                        soak_memory.proc_status(pid, "Threads")))
    except OSError:
        pass  # ended: told by the main loop


def start_playing(proc):
    for _ in range(600):
        shown = run("xdotool", "search", "--onlyvisible", "--name", "^KIV$")
        if shown and shown.stdout.strip():
            break
        if proc.poll() is not None:
            return False
        time.sleep(0.1)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and proc.poll() is None:
        now = state()
        if now and now.get("Status") == 0:
            return True
        if now and now.get("viewMode") == 1:
            xdo("mousemove", 200, 120, "mousedown", 1, "sleep", 0.1, "mouseup", 1)  # the first song
        time.sleep(0.5)
    return False


def soak(proc):
    """The random use, until the time is up or something fails; its seconds."""
    global focus_window
    if not start_playing(proc):
        findings.append("the first song never played")
    found = run("xdotool", "search", "--name", "^soak-focus$")
    focus_window = found.stdout.split()[0] if found and found.stdout.split() else None
    start = next_sample = time.monotonic()
    names, weights = zip(*ACTIONS)
    while not findings and time.monotonic() - start < seconds:
        if proc.poll() is not None:
            findings.append(f"the program ended after {time.monotonic() - start:.0f} s with {proc.returncode}")
            break
        run_due_steps()
        rng.choices(names, weights)[0]()
        observe(state())
        if misses >= 3:
            findings.append(f"the program stopped answering after {time.monotonic() - start:.0f} s")
            break
        pause = time.monotonic() + rng.choice([0.05, 0.2, 0.5, 1, 1, 2, 6])
        while time.monotonic() < pause:
            if time.monotonic() >= next_sample:
                sample(proc.pid, start)
                next_sample += SAMPLE_SECONDS
            time.sleep(0.05)
    for path in list(calls):
        end_call(path, 4)
    return time.monotonic() - start


def stop(proc):
    """SIGTERM, as a session's end sends it: the program must end with 0."""
    if proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=180)  # a sanitizer build checks for leaks first
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        findings.append("the program did not end after SIGTERM")
        return
    if proc.returncode != 0:
        findings.append(f"the program ended with {proc.returncode} after SIGTERM")


def main():
    err_path = os.path.join(work, "kiv.err")
    with open(err_path, "w") as err:
        proc = subprocess.Popen([kiv, "--root", music, "--audio-sink", "fakesink sync=true", "--backlight", panel],
                                stdout=err, stderr=subprocess.STDOUT)
    helper = subprocess.Popen(["xmessage", "-geometry", "+600+0", "-title", "soak-focus", "focus"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = 0
    try:
        elapsed = soak(proc)
    finally:
        helper.terminate()
        stop(proc)
    with open(err_path, errors="replace") as err:
        output = err.read()
    if SANITIZER.search(output):
        findings.append("sanitizer report of the program:\n" + output[-20000:])
    report(elapsed)
    for finding in findings:
        print("soak-window: FAIL:", finding)
    if findings:
        print("soak-window: the last helpers run:", *recent, sep="\n  ")
        print("soak-window: the end of the log:", *log_lines()[-60:], sep="\n  ")
    return 1 if findings else 0


def log_lines():
    log = os.path.join(os.environ["XDG_STATE_HOME"], "kiv", "kiv.log")
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-16-le", errors="replace") as text:
        return [line.rstrip() for line in text]


def report(elapsed):
    print(f"soak-window: {elapsed / 60:.1f} minutes;", ", ".join(f"{name} {n}" for name, n in sorted(counts.items())))
    print("soak-window: state lines by screen:", ", ".join(f"{name} {n}" for name, n in sorted(seen.items())))
    ends = sum(1 for line in log_lines() if line.endswith("WM_COMMAND 8"))
    print(f"soak-window: the player's end events (the log's WM_COMMAND 8): {ends}")
    if os.environ.get("SOAK_SAMPLES"):
        with open(os.environ["SOAK_SAMPLES"], "w") as out:
            out.write("seconds,rss_kib,open_files,threads\n")
            out.writelines(f"{t:.0f},{rss},{fds},{threads}\n" for t, rss, fds, threads in samples)
    if len(samples) < 10:
        findings.append(f"only {len(samples)} memory samples")
        return
    least_warm = WARM_SECONDS // SAMPLE_SECONDS
    warm = min(max(len(samples) // 10, least_warm), len(samples) - 1)
    print(f"soak-window: open files {samples[warm][2]} -> {samples[-1][2]}, "
          f"threads {samples[warm][3]} -> {samples[-1][3]} (after warm-up -> end)")
    if not leaks_only and elapsed < WARM_SECONDS + LEAST_MEASURED_SECONDS:
        findings.append(f"{elapsed / 60:.0f} minutes are too short to measure memory growth: "
                        f"{(WARM_SECONDS + LEAST_MEASURED_SECONDS) // 60} at least")
    elif soak_memory.growth([s[1] for s in samples], 3600 / SAMPLE_SECONDS, f"sample every {SAMPLE_SECONDS} s",
                            leaks_only, least_warm):
        findings.append("resident memory grows by 1 MB per hour or more")


if __name__ == "__main__":
    sys.exit(main())
