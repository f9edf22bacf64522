#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the 2,000-song benchmark corpus of FLAC, Ogg Vorbis, Opus and MP4
(AAC, the movie after the audio as encoders leave it) into OUT: 200 album
folders of ten songs of about 12 s, each folder of one format, every song
tagged, two songs in each folder (a fifth) with a 200 KB front cover.
Prints the songs' paths, one a line.

Usage: make_format_corpus.py OUT
Needs ffmpeg, flac, oggenc, opusenc and mutagen."""
import base64
import os
import random
import shutil
import subprocess
import sys

from mutagen.flac import FLAC, Picture
from mutagen.mp4 import MP4, MP4Cover
from mutagen.oggopus import OggOpus
from mutagen.oggvorbis import OggVorbis

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
scratch = os.path.join(out, "templates")
os.makedirs(scratch, exist_ok=True)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


wav = os.path.join(scratch, "source.wav")
run("ffmpeg", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=12.5", "-ac", "2", wav)
rng = random.Random(4)
cover = b"\xff\xd8\xff\xe0" + bytes(rng.getrandbits(8) for _ in range(200 * 1024 - 6)) + b"\xff\xd9"
picture = Picture()
picture.type, picture.mime, picture.data = 3, "image/jpeg", cover
TAGS = {"title": "Song title", "artist": "Some Artist", "album": "Some Album", "date": "2019",
        "tracknumber": "3/10"}


def make(kind, covered):
    path = os.path.join(scratch, f"{kind}{'_cover' if covered else ''}.{ {'flac': 'flac', 'vorbis': 'ogg', 'opus': 'opus', 'mp4': 'm4a'}[kind] }")
    if kind == "flac":
        run("flac", "-s", "-f", "-o", path, wav)
        f = FLAC(path)
        f.update(TAGS)
        if covered:
            f.add_picture(picture)
    elif kind in ("vorbis", "opus"):
        if kind == "vorbis":
            run("oggenc", "-Q", "-o", path, wav)
        else:
            run("opusenc", "--quiet", wav, path)
        f = OggVorbis(path) if kind == "vorbis" else OggOpus(path)
        f.update(TAGS)
        if covered:
            f["metadata_block_picture"] = [base64.b64encode(picture.write()).decode()]
    else:
        run("ffmpeg", "-y", "-i", wav, "-c:a", "aac", path)
        f = MP4(path)
        f.update({"\xa9nam": [TAGS["title"]], "\xa9ART": [TAGS["artist"]], "\xa9alb": [TAGS["album"]],
                  "\xa9day": ["2019"], "trkn": [(3, 10)]})
        if covered:
            f["covr"] = [MP4Cover(cover, MP4Cover.FORMAT_JPEG)]
    f.save()
    return path


kinds = ["flac", "vorbis", "opus", "mp4"]
templates = {(k, c): make(k, c) for k in kinds for c in (False, True)}
for folder in range(200):
    album = os.path.join(out, f"Album {folder}")
    os.makedirs(album, exist_ok=True)
    kind = kinds[folder % 4]
    for song in range(10):
        source = templates[(kind, song < 2)]
        target = os.path.join(album, f"{song + 1:02d} Song{os.path.splitext(source)[1]}")
        shutil.copyfile(source, target)
        print(target)
shutil.rmtree(scratch)
