#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make install` into a DESTDIR: the programs, the skin, the desktop entry,
# the icons, the AppStream metadata, the manual pages, the D-Bus service file
# and the panel's user unit, each valid; the installed program, moved
# elsewhere, still finds its own skin; `make uninstall` takes it all away.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/dest cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root=$work/dest$prefix
for f in bin/kiv bin/kiv-info share/applications/kiv.desktop share/icons/hicolor/scalable/apps/kiv.svg \
  share/icons/hicolor/256x256/apps/kiv.png share/metainfo/org.kiv.KIV.metainfo.xml share/man/man1/kiv.1 \
  share/man/man1/kiv-info.1 share/dbus-1/services/org.mpris.MediaPlayer2.kiv.service \
  lib/systemd/user/kiv-panel.service share/kiv/gfx/pplay.png share/kiv/gfx-2x/pplay.png \
  share/kiv/gfx-3x/pplay.png share/kiv/gfx-4x/pplay.png; do
  [[ -f $root/$f ]] || { echo "FAIL: $f was not installed"; (cd "$root" && find . -type f | sort); exit 1; }
done
# The player, the program kiv runs from its private folder.
[[ -x $root/libexec/kiv/kiv ]] || { echo "FAIL: the player was not installed"; exit 1; }
if find "$root/share/kiv" -name '*.svg' | grep -q .; then echo "FAIL: the skin's sources were installed"; exit 1; fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/kiv.desktop"
else
  echo "note: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
  # The one pedantic note left: the id's capitals, which its file name keeps.
  appstreamcli validate-tree --pedantic --no-net "$root" >"$work/appstream" &&
    ! grep -E '^ *[EWIP]: ' "$work/appstream" | grep -v 'cid-contains-uppercase-letter' ||
    { echo "FAIL: AppStream metadata"; cat "$work/appstream"; exit 1; }
else
  echo "note: appstreamcli is not installed"
fi
# The metadata's newest release is this version; MPRIS names the entry.
release=$(grep -o '<release version="[^"]*"' "$root/share/metainfo/org.kiv.KIV.metainfo.xml" | head -n1 | cut -d'"' -f2)
[[ "kiv v$release" == "$("$root/bin/kiv" --version)" ]] || { echo "FAIL: release $release"; exit 1; }
grep -qx 'Exec=kiv %U' "$root/share/applications/kiv.desktop" || { echo "FAIL: Exec"; exit 1; }

# The manual pages hold their programs' options, and groff reads them
# without a warning.
for page in kiv kiv-info; do
  man=$root/share/man/man1/$page.1
  warnings=$(groff -man -ww -z "$man" 2>&1)
  [[ -z $warnings ]] || { echo "FAIL: groff $page.1: $warnings"; exit 1; }
  for section in 'EXIT STATUS' ENVIRONMENT FILES; do
    grep -qx "\.SH \"\?$section\"\?" "$man" || { echo "FAIL: $page.1 lacks $section"; exit 1; }
  done
  for option in $("$root/bin/$page" --help | grep -oE '^  +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
    grep -qF -- "\fB${option//-/\\-}" "$man" || { echo "FAIL: $page.1 lacks $option"; exit 1; }
  done
done

# The installed service file is the one -RegServer writes, for the program
# where the install puts it; the unit starts that program.
XDG_DATA_HOME=$work/data "$root/bin/kiv" -RegServer
service=org.mpris.MediaPlayer2.kiv.service
diff <(sed "s#$work/dest##" "$work/data/dbus-1/services/$service") "$root/share/dbus-1/services/$service" ||
  { echo "FAIL: the installed service file differs from -RegServer's"; exit 1; }
grep -qx "ExecStart=\"$prefix/bin/kiv\" --output fbdev \$KIV_PANEL_OPTIONS" "$root/lib/systemd/user/kiv-panel.service" ||
  { echo "FAIL: the unit's ExecStart"; cat "$root/lib/systemd/user/kiv-panel.service"; exit 1; }

# Moved, with one skin picture missing: the log names the moved skin's
# picture, so the program looked there and nowhere else first.
mv "$root" "$work/moved"
rm "$work/moved/share/kiv/gfx/pplay.png" "$work/moved/share/kiv/gfx-2x/pplay.png"
mkdir -p "$work/config"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"DebugOn"=dword:00000001\n' >"$work/config/settings.reg"
"$work/moved/bin/kiv" --headless --config-dir "$work/config" --state-dir "$work" --root "$work" \
  --script - <<<"quit" >/dev/null
log=$(iconv -f UTF-16LE -t UTF-8 "$work/kiv.log" | tr -d '\r')
grep -q "Skin picture not loaded: $work/moved/share/kiv/gfx[^/]*/pplay.png" <<<"$log" ||
  { echo "FAIL: the moved program did not use its own skin: $(grep -i skin <<<"$log")"; exit 1; }
# Uninstalling a fresh install leaves no file and no skin folder.
DESTDIR=$work/again cmake --install "$build" >/dev/null
DESTDIR=$work/again cmake --build "$build" --target uninstall >/dev/null
left=$(find "$work/again" -type f -o -path '*/share/kiv')
[[ -z $left ]] || { echo "FAIL: left after uninstall: $left"; exit 1; }
echo PASS
