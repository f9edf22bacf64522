#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built Debian package, unpacked into a scratch root with dpkg -x: it
# holds what an install puts in place at Debian's paths, depends on the
# libraries and GStreamer plugins the player needs, and its program, started
# headless from the scratch root, takes the package's own skin and plays a
# song through real GStreamer. Usage: installed_deb.sh DIR (where `make deb`
# left kiv_*.deb).
set -euo pipefail
debs=("$1"/kiv_*.deb)
[[ -f ${debs[0]} && ${#debs[@]} == 1 ]] || { echo "FAIL: not one kiv_*.deb in $1 (run make deb)"; exit 1; }
deb=${debs[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 libinput10 libpng16-16 \
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# The panel's unit is installed, not switched on for every user: the
# maintainer scripts of a first install, run against a stand-in
# deb-systemd-helper that answers as on a system that never had the unit,
# ask it to enable nothing.
dpkg-deb -e "$deb" "$work/control"
mkdir "$work/helper"
cat >"$work/helper/deb-systemd-helper" <<EOF_HELPER
#!/bin/sh
echo "\$*" >>"$work/helper/calls"
case " \$* " in *" debian-installed "*) exit 1 ;; esac
exit 0
EOF_HELPER
chmod +x "$work/helper/deb-systemd-helper"
for script in preinst postinst; do
  [[ ! -f $work/control/$script ]] || PATH=$work/helper:$PATH sh "$work/control/$script" install >/dev/null
done
[[ ! -f $work/control/postinst ]] || PATH=$work/helper:$PATH sh "$work/control/postinst" configure >/dev/null
if grep -E '(^| )enable ' "$work/helper/calls" 2>/dev/null; then
  fail "a first install enables kiv-panel.service for every user"
fi

root=$work/root
dpkg -x "$deb" "$root"
for f in bin/kiv bin/kiv-info share/applications/kiv.desktop share/metainfo/org.kiv.KIV.metainfo.xml \
  share/icons/hicolor/scalable/apps/kiv.svg share/man/man1/kiv.1.gz share/man/man1/kiv-info.1.gz \
  share/dbus-1/services/org.mpris.MediaPlayer2.kiv.service lib/systemd/user/kiv-panel.service \
  share/doc/kiv/copyright share/kiv/gfx/pplay.png share/kiv/gfx-2x/pplay.png share/kiv/gfx-3x/pplay.png \
  share/kiv/gfx-4x/pplay.png; do
  [[ -f $root/usr/$f ]] || fail "the package lacks /usr/$f"
done
[[ -x $root/usr/libexec/kiv/kiv ]] || fail "the package lacks the player, /usr/libexec/kiv/kiv"
grep -qx 'Exec="/usr/bin/kiv"' "$root/usr/share/dbus-1/services/org.mpris.MediaPlayer2.kiv.service" ||
  fail "the service file does not start /usr/bin/kiv"
[[ $("$root/usr/bin/kiv" --version) == "kiv v$(dpkg-deb -f "$deb" Version)" ]] || fail "the program's version"

# One skin picture taken away: the log names it in the scratch root, so the
# program looked in its own share/kiv and not in an install elsewhere.
rm "$root/usr/share/kiv/gfx/pplay.png" "$root/usr/share/kiv/gfx-2x/pplay.png"
mkdir -p "$work/music/A" "$work/config"
sox -n -r 44100 -c 2 "$work/music/A/1.wav" synth 3 sine 440
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"DebugOn"=dword:00000001\n' >"$work/config/settings.reg"
source "$(dirname "$0")/../e2e/lib/live_script.sh"
live_start "$work/run" "$root/usr/bin/kiv" --headless --config-dir "$work/config" --cache-dir "$work/cache" \
  --root "$work/music" --audio-sink 'fakesink sync=true'
live_send "tap 100 60"
live_until 10 playing "A/1.wav" || fail "the song never played: $STATE"
live_until 10 eval '(( $(field PositionSeconds) >= 1 ))' || fail "the song did not play on: $STATE"
[[ $(field DurationSeconds) == 3 ]] || fail "the song's length: $STATE"
live_quit
[[ $LIVE_EXIT == 0 ]] || fail "exit status $LIVE_EXIT"
log=$(live_log)
grep -q "Skin picture not loaded: $root/usr/share/kiv/gfx[^/]*/pplay.png" <<<"$log" ||
  fail "the program did not use the package's skin: $(grep -i skin <<<"$log")"
echo PASS
