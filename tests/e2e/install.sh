#!/usr/bin/env bash
# `make install` into a DESTDIR: the programs, the skin, the desktop entry,
# the icons, the AppStream metadata and the manual page, each valid; the
# installed program, moved elsewhere, still finds its own skin.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/dest cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root=$work/dest$prefix
for f in bin/kiv bin/kiv-info share/applications/kiv.desktop share/icons/hicolor/scalable/apps/kiv.svg \
  share/icons/hicolor/256x256/apps/kiv.png share/metainfo/kiv.metainfo.xml share/man/man1/kiv.1 \
  share/kiv/gfx/pplay.png share/kiv/gfx-2x/pplay.png; do
  [[ -f $root/$f ]] || { echo "FAIL: $f was not installed"; (cd "$root" && find . -type f | sort); exit 1; }
done
if find "$root/share/kiv" -name '*.svg' | grep -q .; then echo "FAIL: the skin's sources were installed"; exit 1; fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/kiv.desktop"
else
  echo "note: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/kiv.metainfo.xml" >"$work/appstream" ||
    { echo "FAIL: AppStream metadata"; cat "$work/appstream"; exit 1; }
else
  echo "note: appstreamcli is not installed"
fi
# The metadata's newest release is this version; MPRIS names the entry.
release=$(grep -o '<release version="[^"]*"' "$root/share/metainfo/kiv.metainfo.xml" | head -n1 | cut -d'"' -f2)
[[ "kiv v$release" == "$("$root/bin/kiv" --version)" ]] || { echo "FAIL: release $release"; exit 1; }
grep -qx 'Exec=kiv %U' "$root/share/applications/kiv.desktop" || { echo "FAIL: Exec"; exit 1; }

# The manual page is the --help text, and groff reads it without a warning.
warnings=$(groff -man -ww -z "$root/share/man/man1/kiv.1" 2>&1)
[[ -z $warnings ]] || { echo "FAIL: groff: $warnings"; exit 1; }
grep -q 'audio\\-sink' "$root/share/man/man1/kiv.1" || { echo "FAIL: the manual lacks --audio-sink"; exit 1; }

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
echo PASS
