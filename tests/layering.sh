#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every folder of src/ includes only the folders below it, and only
# platform/linux/ sees the system's SDL, GStreamer and GLib headers. The
# order, bottom up: base, platform (its interfaces, then the linux and
# headless implementations), graphics, media, library, context, playback,
# device, screens, app.
set -uo pipefail
src=$1/src
below_context="library media graphics platform base"
declare -A allowed=(
  [base]=""
  [platform]="base"
  [platform/linux]="platform base"
  [platform/headless]="platform/linux platform base"
  [graphics]="platform base"
  [media]="graphics platform base"
  [library]="media platform base"
  [context]="$below_context"
  [playback]="context $below_context"
  [device]="playback context $below_context"
  [screens]="device playback context $below_context"
  [app]="screens device playback context platform/linux platform/headless $below_context"
)
status=0
# The folder an include names: the platform's implementations count apart.
folder_of() {
  case $1 in
    platform/linux/*) echo platform/linux ;;
    platform/headless/*) echo platform/headless ;;
    *) echo "${1%%/*}" ;;
  esac
}
for folder in "${!allowed[@]}"; do
  depth=()
  [[ $folder == platform ]] && depth=(-maxdepth 1)
  while IFS= read -r file; do
    while IFS= read -r include; do
      target=$(folder_of "$include")
      [[ $target == "$folder" ]] && continue
      [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
      echo "layering: ${file#"$src"/} includes $target/ (${folder}/ may use: ${allowed[$folder]:-nothing})"
      status=1
    done < <(grep -o '^#include "[a-z_]*/[a-z_/]*' "$file" | sed 's/^#include "//')
  done < <(find "$src/$folder" "${depth[@]}" -type f \( -name '*.cpp' -o -name '*.h' \))
done
while IFS= read -r line; do
  echo "layering: system header outside platform/linux: ${line#"$src"/}"
  status=1
done < <(grep -rHE '#include <(SDL|gst/|gio/|glib)' "$src" | grep -v "^$src/platform/linux/")
exit $status
