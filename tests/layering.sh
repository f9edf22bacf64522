#!/usr/bin/env bash
# The folders of src/ include only what their layer may use, and only
# platform/linux/ sees the system's SDL, GStreamer and GLib headers.
set -uo pipefail
src=$1/src
declare -A allowed=(
  [base]=""
  [platform]="base"
  [graphics]="platform base"
  [media]="graphics platform base"
  [library]="media platform base"
)
status=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file include; do
    target=${include#*\"}
    target=${target%%/*}
    [[ $target == "$folder" ]] && continue
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    echo "layering: ${file#"$src"/} includes $target/ (${folder}/ may use: ${allowed[$folder]:-nothing})"
    status=1
  done < <(grep -rHo '#include "[a-z_]*/' "$src/$folder")
done
while IFS= read -r line; do
  echo "layering: system header outside platform/linux: ${line#"$src"/}"
  status=1
done < <(grep -rHE '#include <(SDL|gst/|gio/|glib)' "$src" | grep -v "^$src/platform/linux/")
exit $status
