# SPDX-License-Identifier: GPL-3.0-or-later
"""What both soak stages read of the program they soak: its resident memory,
open files and threads, and the memory's growth after warm-up."""
import os


def proc_status(pid, field):
    """A number of /proc/PID/status (VmRSS in KiB, Threads); 0 when gone."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def rss_kib(pid):
    return proc_status(pid, "VmRSS")


def open_files(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def growth(curve, samples_per_hour, unit, leaks_only, least_warm=0):
    """Prints the curve and the growth per hour after warm-up (the first
    tenth, and at least least_warm samples); returns whether that growth
    fails the soak (1 MB per hour or more). Under ASan the freed-memory
    quarantine fills for hundreds of MB: leaks_only reports the figures and
    fails on none of them."""
    warm = max(len(curve) // 10, least_warm)
    step = max(1, len(curve) // 12)
    print(f"{unit}, RSS KiB:", ", ".join(f"{m + 1}:{curve[m]}" for m in range(0, len(curve), step)))
    # The steady state's slope, from the means of its first and last quarters.
    tail = curve[warm:]
    q = max(1, len(tail) // 4)
    first, last = sum(tail[:q]) / q, sum(tail[-q:]) / q
    span_hours = max(1, len(tail) - q) / samples_per_hour
    per_hour = (last - first) / 1024 / span_hours
    note = " (ASan: not a measure of growth)" if leaks_only else ""
    print(f"soak: RSS after warm-up {first:.0f} -> {last:.0f} KiB, {per_hour:+.2f} MB per hour{note}")
    return per_hour >= 1.0 and not leaks_only
