#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the FLAC, Ogg and MP4 test corpus into OUT, with OUT/manifest.json:
for each file its exact length in samples where the container states one,
and whether its fields are to match another tag reader's.

Usage: make_container_corpus.py OUT
Needs ffmpeg, flac, oggenc, opusenc, ImageMagick's convert and mutagen."""
import base64
import json
import os
import struct
import subprocess
import sys

from mutagen.flac import FLAC, Picture
from mutagen.id3 import ID3, TIT2, TPE1
from mutagen.mp4 import MP4, MP4Cover
from mutagen.oggopus import OggOpus
from mutagen.oggvorbis import OggVorbis

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)
manifest = {}

# Several scripts, one character beyond the BMP.
TAGS = {"title": "Ťitle Ελληνικά 日本語 😀", "artist": "Артист", "album": "ألبوم العربية",
        "date": "2019-05-03", "tracknumber": "3/12"}


def path(name):
    return os.path.join(OUT, name)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wav(name, samples, rate, channels=2, bits=16):
    target = path(name)
    run("ffmpeg", "-y", "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate={rate}",
        "-af", f"atrim=end_sample={samples}", "-ac", str(channels), "-c:a", f"pcm_s{bits}le",
        "-bitexact", "-map_metadata", "-1", target)
    return target


def image(name, size, kind):
    target = path(name)
    # Noise does not compress: `size` pixels give a picture of about that many bytes.
    side = max(8, int(size ** 0.5))
    run("convert", "-size", f"{side}x{side}", "xc:", "+noise", "Random", "-quality", "95", target)
    if kind == "png":
        run("convert", target, "png:" + target)
    with open(target, "rb") as f:
        return f.read()


def picture(data, kind, type_):
    p = Picture()
    p.type = type_
    p.mime = "image/" + kind
    p.desc = "cover"
    p.data = data
    return p


def note(name, samples=None, compare=True, audio=True):
    manifest[name] = {"samples": samples, "compare": compare, "audio": audio}


def cut(source, name, keep):
    with open(path(source), "rb") as f:
        data = f.read()
    with open(path(name), "wb") as f:
        f.write(data[: int(len(data) * keep) if keep < 1 else int(keep)])


def damage(source, name, offset, bytes_):
    with open(path(source), "rb") as f:
        data = bytearray(f.read())
    data[offset : offset + len(bytes_)] = bytes_
    with open(path(name), "wb") as f:
        f.write(data)


jpeg = image("cover.jpg", 3000, "jpeg")
png = image("other.png", 2000, "png")
big = image("big.jpg", 200_000, "jpeg")

# FLAC
source = wav("44k.wav", 66_150, 44100)
for name, pictures, tags in [
    ("flac_full.flac", [(png, "png", 4), (jpeg, "jpeg", 3)], TAGS),
    ("flac_none.flac", [], {}),
    ("flac_first_picture.flac", [(png, "png", 0), (jpeg, "jpeg", 4)], {"title": "Only pictures"}),
    ("flac_big_cover.flac", [(big, "jpeg", 3)], TAGS),
]:
    run("flac", "-s", "-f", "--no-padding", "-o", path(name), source)
    f = FLAC(path(name))
    f.clear()
    f.update(tags)
    for data, kind, type_ in pictures:
        f.add_picture(picture(data, kind, type_))
    f.save()
    note(name, 66_150)
hires = wav("96k.wav", 48_000, 96000, bits=24)
run("flac", "-s", "-f", "-o", path("flac_96k_24bit.flac"), hires)
note("flac_96k_24bit.flac", 48_000)
# A leading ID3v2 tag, as some taggers leave it.
tag = ID3()
tag.add(TIT2(text="ID3 title"))
tag.add(TPE1(text="ID3 artist"))
tag.save(path("id3.bin"))
with open(path("id3.bin"), "rb") as a, open(path("flac_full.flac"), "rb") as b, \
        open(path("flac_after_id3.flac"), "wb") as out:
    out.write(a.read() + b.read())
note("flac_after_id3.flac", 66_150)
cut("flac_full.flac", "flac_cut_audio.flac", 0.5)
note("flac_cut_audio.flac", 66_150)
cut("flac_full.flac", "flac_cut_in_picture.flac", 600)
note("flac_cut_in_picture.flac", compare=False)
damage("flac_full.flac", "flac_no_streaminfo.flac", 4, b"\x7f\x00\x00\x22")
note("flac_no_streaminfo.flac", compare=False, audio=False)

# Ogg Vorbis and Opus, and FLAC in Ogg
for name, pictures, tags, legacy in [
    ("vorbis_full.ogg", [(png, "png", 4), (jpeg, "jpeg", 3)], TAGS, False),
    ("vorbis_none.ogg", [], {}, False),
    ("vorbis_coverart.ogg", [], {"title": "Old cover field"}, True),
    ("vorbis_multipage.ogg", [(big, "jpeg", 3)], TAGS, False),
]:
    run("oggenc", "-Q", "-o", path(name), source)
    f = OggVorbis(path(name))
    f.clear()
    f.update(tags)
    if pictures:
        f["metadata_block_picture"] = [base64.b64encode(picture(*p).write()).decode() for p in pictures]
    if legacy:
        f["coverart"] = [base64.b64encode(jpeg).decode()]
        f["coverartmime"] = ["image/jpeg"]
    f.save()
    note(name, 66_150)
source48 = wav("48k.wav", 72_000, 48000)
for name, pictures, tags in [
    ("opus_full.opus", [(jpeg, "jpeg", 3)], TAGS),
    ("opus_none.opus", [], {}),
    ("opus_multipage.opus", [(png, "png", 0), (big, "jpeg", 3)], TAGS),
]:
    run("opusenc", "--quiet", source48, path(name))
    f = OggOpus(path(name))
    f.clear()
    f.update(tags)
    if pictures:
        f["metadata_block_picture"] = [base64.b64encode(picture(*p).write()).decode() for p in pictures]
    f.save()
    note(name, 72_000)
run("ffmpeg", "-y", "-i", path("flac_full.flac"), "-map", "0:a", "-c:a", "flac", path("flac_in_ogg.oga"))
note("flac_in_ogg.oga", 66_150)
cut("vorbis_full.ogg", "vorbis_cut_in_pictures.ogg", 0.6)
note("vorbis_cut_in_pictures.ogg", compare=False)
cut("vorbis_none.ogg", "vorbis_cut_audio.ogg", 0.8)
note("vorbis_cut_audio.ogg", compare=False)
cut("opus_multipage.opus", "opus_cut_in_comments.opus", 30_000)
note("opus_cut_in_comments.opus", compare=False)

# MP4: AAC (the encoder's priming is inside the stated length) and ALAC
def m4a(name, codec, extra, tags, cover=None, wav_=source):
    run("ffmpeg", "-y", "-i", wav_, "-c:a", codec, *extra, path(name))
    f = MP4(path(name))
    f.clear()
    for key, atom in [("title", "\xa9nam"), ("artist", "\xa9ART"), ("album", "\xa9alb"), ("date", "\xa9day")]:
        if key in tags:
            f[atom] = [tags[key]]
    if "tracknumber" in tags:
        f["trkn"] = [tuple(int(x) for x in tags["tracknumber"].split("/"))]
    if cover:
        f["covr"] = [MP4Cover(cover[0], MP4Cover.FORMAT_PNG if cover[1] == "png" else MP4Cover.FORMAT_JPEG)]
    f.save()


m4a("aac_moov_at_end.m4a", "aac", [], TAGS, (jpeg, "jpeg"))
note("aac_moov_at_end.m4a")
m4a("aac_faststart_png.m4a", "aac", ["-movflags", "+faststart"], TAGS, (png, "png"))
note("aac_faststart_png.m4a")
m4a("aac_none.m4a", "aac", [], {})
note("aac_none.m4a")
m4a("alac.m4a", "alac", [], TAGS, (big, "jpeg"))
note("alac.m4a", 66_150)
m4a("alac_96k.m4a", "alac", [], {"title": "Hi-res"}, wav_=hires)
note("alac_96k.m4a", 48_000)


# The 8-byte "free" atom ffmpeg keeps in front of the media data becomes
# the media data atom's 64-bit size: the audio does not move.
def large_mdat(source_, name):
    with open(path(source_), "rb") as f:
        data = bytearray(f.read())
    pos = 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos : pos + 8])
        if kind == b"free" and size == 8 and data[pos + 12 : pos + 16] == b"mdat":
            mdat = struct.unpack(">I", data[pos + 8 : pos + 12])[0]
            data[pos : pos + 16] = struct.pack(">I4sQ", 1, b"mdat", mdat + 8)
            break
        pos += size
    with open(path(name), "wb") as f:
        f.write(data)


large_mdat("aac_moov_at_end.m4a", "aac_64bit_mdat.m4a")
note("aac_64bit_mdat.m4a")
cut("aac_moov_at_end.m4a", "aac_cut_moov.m4a", 0.99)
note("aac_cut_moov.m4a")
cut("aac_faststart_png.m4a", "aac_cut_audio.m4a", 0.5)
note("aac_cut_audio.m4a")

for scratch in ["44k.wav", "48k.wav", "96k.wav", "id3.bin", "cover.jpg", "other.png", "big.jpg"]:
    os.remove(path(scratch))
with open(path("manifest.json"), "w") as f:
    json.dump(manifest, f, indent=1, sort_keys=True)
