#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx-headers on a small checkout: each kind of source gets its
# line in its place, a script keeps its "#!" line first and its mode, data
# and generated tables stay as they are, a second run changes nothing, and
# --check names what lacks the line.
set -euo pipefail
script=$(cd "$1" && pwd)/scripts/spdx-headers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/repo"
cd "$work/repo"
git init -q .
mkdir -p src lib debian
printf 'int main() {}\n' >src/main.cpp
printf '#pragma once\n' >src/a.h
printf '#!/usr/bin/env bash\necho hi\n' >run && chmod 755 run
printf '# Sourced.\nx=1\n' >lib/helpers.sh
printf '"""Doc."""\nimport os\n' >lib/mod.py
printf 'project(x)\n' >CMakeLists.txt
printf '#!/usr/bin/make -f\n%%:\n\tdh $@\n' >debian/rules
printf '// Generated; do not edit.\n{1, 2},\n' >src/table.inc
printf '[Desktop Entry]\n' >app.desktop
printf '\x89PNG\r\n\x1a\n\xff\xfe' >pic.png
printf '// SPDX-License-Identifier: CC0-1.0\nint x;\n' >src/other.c
git add -A

fail() { echo "FAIL: $*"; exit 1; }
out=$("$script" --check "$work/repo") && fail "--check passed with lines missing"
for f in src/main.cpp src/a.h run lib/helpers.sh lib/mod.py CMakeLists.txt debian/rules; do
  grep -qx "  $f" <<<"$out" || fail "--check did not name $f: $out"
done
for f in src/table.inc app.desktop pic.png src/other.c; do
  grep -q " $f\$" <<<"$out" && fail "--check named $f"
done

cp -a . ../before
"$script" "$work/repo" >/dev/null
expect() { [[ $(sed -n "$2p" "$1") == "$3" ]] || fail "$1 line $2: $(sed -n "$2p" "$1")"; }
expect src/main.cpp 1 '// SPDX-License-Identifier: GPL-3.0-or-later'
expect src/main.cpp 2 'int main() {}'
expect run 1 '#!/usr/bin/env bash'
expect run 2 '# SPDX-License-Identifier: GPL-3.0-or-later'
expect run 3 'echo hi'
expect debian/rules 2 '# SPDX-License-Identifier: GPL-3.0-or-later'
expect lib/helpers.sh 1 '# SPDX-License-Identifier: GPL-3.0-or-later'
expect lib/mod.py 2 '"""Doc."""'
[[ $(stat -c %a run) == 755 ]] || fail "the script lost its mode"
for f in src/table.inc app.desktop pic.png src/other.c; do
  cmp -s "$f" "../before/$f" || fail "$f was changed"
done

cp -a . ../once
"$script" "$work/repo" >/dev/null
diff -r --exclude=.git . ../once >/dev/null || fail "a second run changed files"
"$script" --check "$work/repo" >/dev/null || fail "--check failed after the run"
echo PASS
