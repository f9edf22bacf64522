# SPDX-License-Identifier: GPL-3.0-or-later
"""Floods a running KIV's control socket and checks it kept its word.

Usage: control_flood.py SOCKET PID

While the window draws, and against the socket at SOCKET of the KIV with
process id PID: waves of 100 clients at once (garbage, oversized and
malformed commands, sockets of the wrong kind, valid commands), silent
clients held open until the instance lets them go, another user's clients
(when run as root) and a steady stream of valid commands. Afterwards it
checks that the valid commands took effect exactly once, the refused ones
changed nothing, no descriptor was left open, and no frame waited longer
than MAX_FRAME_GAP_MS. A valid command may be refused as "busy" while too
many wait: then it must not run at all. It prints its figures as one JSON line; the exit
status is 1 on a failure.
"""
import json
import os
import random
import select
import signal
import socket
import subprocess
import sys
import threading
import time

MAX_FRAME_GAP_MS = 100
MAX_COMMAND_BYTES = 5 + 4096
WAVE = 100
FLOOD_SECONDS = 1.5
STALL_MS = 300
SILENT = 20
SEQUENTIAL_VOLUMES = range(11, 31)
# Volumes only refused commands carry: none may ever show.
REFUSED_VOLUMES = {7, 42, 99, 101}

path, pid = sys.argv[1], int(sys.argv[2])
failures = []
lock = threading.Lock()
gaps = []          # longestFrameGapMs of every state read during the flood
volumes = set()    # MusicVolume of every state read
answers = {}       # answer (or error) -> count


def fail(text):
    with lock:
        failures.append(text)


def count(answer):
    key = "state line" if answer.startswith("{") else answer
    with lock:
        answers[key] = answers.get(key, 0) + 1


def connect(kind=socket.SOCK_SEQPACKET):
    s = socket.socket(socket.AF_UNIX, kind)
    s.settimeout(10)  # which also makes the connect one that does not wait
    s.connect(path)
    return s


def exchange(message):
    with connect() as s:
        s.sendall(message)
        return s.recv(128 * 1024).decode(errors="replace")


def state(into=None):
    line = json.loads(exchange(b"state"))
    with lock:
        volumes.add(line["MusicVolume"])
        if into is not None:
            into.append(line["longestFrameGapMs"])
    return line


def open_fds():
    return len(os.listdir(f"/proc/{pid}/fd"))


def wave_messages(rng):
    garbage = [bytes(rng.randrange(256) for _ in range(rng.randrange(1, 600))) for _ in range(20)]
    oversized = [b"volume=42" + b" " * (MAX_COMMAND_BYTES + 1), b"open /" + b"a" * 100000,
                 b"state" + b"x" * 60000, b"play-pause" * 5000, rng.randbytes(150000)]
    malformed = [b"volume=101", b"volume=-1", b"volume=42\0junk", b"volume=", b"volume=99 ",
                 b"VOLUME=7", b"play-pause\n", b"open music/1.mp3", b"open /a\nb", b"", b"raise\0"]
    refused = garbage + oversized + malformed
    # An odd number of play-pause flips the pause once: one lost or run
    # twice leaves it unflipped.
    valid = [b"play-pause"] * 21 + [b"state"] * 20
    kinds = [socket.SOCK_STREAM, socket.SOCK_DGRAM]
    wrong_kind = [kinds[i % 2] for i in range(WAVE - len(refused) - len(valid))]
    return refused, valid, wrong_kind


def seqpacket_client(message, expect, barrier, taken):
    barrier.wait()
    try:
        answer = exchange(message)
    except OSError as e:
        answer = type(e).__name__
    count(answer)
    if message == b"state":
        if not answer.startswith("{"):
            fail(f"state answered {answer[:40]!r}")
    elif expect == "ok" and answer in ("ok", "busy"):
        if answer == "ok":
            with lock:
                taken.append(message)
    elif answer != expect:
        fail(f"{message[:30]!r} ({len(message)} bytes) answered {answer[:40]!r}, not {expect}")


def wrong_kind_client(kind, barrier):
    barrier.wait()
    try:
        with connect(kind) as s:
            s.send(b"volume=7")
        fail(f"a socket of kind {kind} reached the instance")
    except OSError:
        count("wrong kind of socket refused")


def wave(rng):
    refused, valid, wrong_kind = wave_messages(rng)
    barrier = threading.Barrier(WAVE)
    taken = []
    threads = [threading.Thread(target=seqpacket_client, args=(m, "unknown", barrier, taken)) for m in refused]
    threads += [threading.Thread(target=seqpacket_client, args=(m, "ok", barrier, taken)) for m in valid]
    threads += [threading.Thread(target=wrong_kind_client, args=(k, barrier)) for k in wrong_kind]
    assert len(threads) == WAVE
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return taken.count(b"play-pause")


def sequential_volumes(stop, sent):
    while not stop.is_set():
        v = SEQUENTIAL_VOLUMES[len(sent) % len(SEQUENTIAL_VOLUMES)]
        answer = exchange(b"volume=%d" % v)
        count(answer)
        if answer == "ok":
            sent.append(v)
        elif answer != "busy":
            fail(f"volume={v} answered {answer!r}")


def poll_frames(stop):
    while not stop.is_set():
        state(gaps)
        time.sleep(0.05)


def let_go(s):
    """Whether the instance has closed the silent client s."""
    return bool(select.select([s], [], [], 0)[0]) and s.recv(16) == b""


# Another user: plain, it cannot enter the private folder; given the right to
# pass any permission check, it reaches the socket and the peer check refuses it.
FOREIGN = """
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
s.settimeout(10)
try:
    s.connect(sys.argv[1])
    s.send(b"volume=7")
    print(s.recv(64).decode() or "closed")
except OSError as e:
    print(type(e).__name__)
"""


def foreign(extra):
    command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *extra,
               sys.executable, "-c", FOREIGN, path]
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def check_others(others):
    for name, process, expect in others:
        out, err = process.communicate(timeout=30)
        got = out.strip()
        if not got and process.returncode != 0:
            count(f"other user ({name}): could not be played, skipped")
            print(f"SKIP: another user's client ({name}): {err.strip()}")
            continue
        count(f"other user ({name}): {got}")
        if got not in expect:
            fail(f"another user's client ({name}) got {got!r}, not {expect}: {err.strip()}")


def main():
    start = state()
    # The first read starts the measure; the ones until the song has played
    # on two more seconds give the figure without a flood.
    calm = []
    deadline = time.monotonic() + 10
    while state(calm)["PositionSeconds"] < start["PositionSeconds"] + 2:
        if time.monotonic() > deadline:
            fail("the song did not play on")
            break
        time.sleep(0.05)
    fds_before = open_fds()
    state()  # the flood's measure starts here

    t0 = time.monotonic()
    others = []
    if os.geteuid() == 0:
        # The refusal may arrive as a reset: the instance closes without
        # reading what the other user sent.
        others = [("folder", foreign([]), {"PermissionError"}),
                  ("peer", foreign(["--inh-caps=+dac_override", "--ambient-caps=+dac_override"]),
                   {"denied", "closed", "ConnectionResetError", "BrokenPipeError"})]
    silent = [connect() for _ in range(SILENT)]
    stop = threading.Event()
    sent = []
    helpers = [threading.Thread(target=poll_frames, args=(stop,)),
               threading.Thread(target=sequential_volumes, args=(stop, sent))]
    for t in helpers:
        t.start()
    # Waves for a while of frames, and until the instance has let every
    # silent client go: more than it keeps waiting, each for at most its
    # deadline.
    rng = random.Random(7)
    waves = play_pauses = 0
    while (silent or time.monotonic() < t0 + FLOOD_SECONDS) and time.monotonic() < t0 + 10:
        play_pauses += wave(rng)
        waves += 1
        silent = [s for s in silent if not let_go(s)]
    if silent:
        fail(f"{len(silent)} silent clients were never let go")
    stop.set()
    for t in helpers:
        t.join()
    check_others(others)
    state(gaps)  # the flood's last frames
    flood_ms = round((time.monotonic() - t0) * 1000)

    deadline = time.monotonic() + 10
    paused = start["Paused"] ^ (play_pauses % 2)
    while (last := state())["MusicVolume"] != sent[-1] or last["Paused"] != paused:
        if time.monotonic() > deadline:
            fail(f"the state never showed volume {sent[-1]} and Paused {paused}")
            break
        time.sleep(0.05)
    if volumes & REFUSED_VOLUMES:
        fail(f"a refused volume took effect: {sorted(volumes & REFUSED_VOLUMES)}")
    if last["current"] != start["current"]:
        fail(f"the song changed: {last['current']}")
    # The instance lets go of every client it was handed.
    deadline = time.monotonic() + 5
    while open_fds() > fds_before and time.monotonic() < deadline:
        time.sleep(0.05)
    fds_after = open_fds()
    if fds_after > fds_before:
        fail(f"{fds_after - fds_before} descriptors left open")
    longest = max(gaps)
    if longest > MAX_FRAME_GAP_MS:
        fail(f"a frame waited {longest} ms during the flood")
    # The measure itself sees a stall: the program stopped for a moment.
    state()
    os.kill(pid, signal.SIGSTOP)
    time.sleep(STALL_MS / 1000)
    os.kill(pid, signal.SIGCONT)
    stall = []
    deadline = time.monotonic() + 10
    while state(stall) and max(stall) < STALL_MS and time.monotonic() < deadline:
        time.sleep(0.05)
    if max(stall) < STALL_MS:
        fail(f"a stall of {STALL_MS} ms showed as {max(stall)} ms: {stall[:20]}")
    print(json.dumps({
        "flood_ms": flood_ms, "waves": waves,
        "clients": waves * WAVE + SILENT + len(sent) + len(gaps) + len(others),
        "answers": answers, "longest_frame_gap_ms": longest, "calm_frame_gap_ms": max(calm),
        "state_reads_during_flood": len(gaps), "stall_seen_ms": max(stall), "fds_before": fds_before, "fds_after": fds_after,
    }))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


sys.exit(main())
