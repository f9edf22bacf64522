#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What kiv-info finds in the FLAC, Ogg and MP4 corpus against TagLib's
reading of the same files, and the lengths against the exact sample counts
the corpus was made with.

Usage: container_fields.py KIV_INFO TAGLIB_FIELDS CORPUS"""
import json
import os
import subprocess
import sys
import tempfile

kiv_info, taglib_fields, corpus = sys.argv[1:4]
with open(os.path.join(corpus, "manifest.json")) as f:
    manifest = json.load(f)
failures = []


def fnv(data):
    h = 1469598103934665603
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{len(data)}:{h:016x}" if data else ""


def ours(path, picture):
    if os.path.exists(picture):
        os.remove(picture)
    out = subprocess.run([kiv_info, "--extract-picture", picture, path], capture_output=True, text=True)
    if out.returncode != 0:
        failures.append(f"{path}: kiv-info exits {out.returncode}: {out.stderr}")
        return {}
    line = json.loads(out.stdout)
    with open(picture, "rb") if os.path.exists(picture) else open(os.devnull, "rb") as f:
        line["picture"] = fnv(f.read())
    return line


with tempfile.TemporaryDirectory() as scratch:
    picture = os.path.join(scratch, "picture")
    names = sorted(manifest)
    theirs = subprocess.run([taglib_fields] + [os.path.join(corpus, n) for n in names],
                            capture_output=True, text=True, check=True).stdout.splitlines()
    for name, their_line in zip(names, theirs):
        case, path = manifest[name], os.path.join(corpus, name)
        mine, their = ours(path, picture), json.loads(their_line)
        def differ(what, a, b):
            failures.append(f"{name}: {what}: kiv-info {a!r}, expected {b!r}")
        if (mine.get("kind", "none") != "none") != case["audio"]:
            differ("kind", mine.get("kind"), "audio" if case["audio"] else "none")
            continue
        if case["samples"] is not None:
            exact = case["samples"] * 1000 / mine["sample_rate"]
            if mine["total_samples"] != case["samples"]:
                differ("total_samples", mine["total_samples"], case["samples"])
            if abs(mine["duration_ms"] - exact) > 1:
                differ("duration_ms", mine["duration_ms"], exact)
        if not case["compare"]:
            continue
        for key in ["title", "artist", "album", "year", "track", "sample_rate", "channels", "picture"]:
            if mine.get(key) != their.get(key):
                differ(key, mine.get(key), their.get(key))
        # TagLib leaves the length of FLAC in Ogg at 0; the exact count is checked above.
        if their.get("duration_ms") and abs(mine["duration_ms"] - their["duration_ms"]) > 1:
            differ("duration_ms", mine["duration_ms"], their["duration_ms"])

for failure in failures:
    print(failure)
print(f"{len(manifest)} files, {len(failures)} differences")
sys.exit(1 if failures else 0)
