#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tracked C and C++ sources are as the pinned clang-format leaves them:
# `make format` mends what this finds.
set -uo pipefail
cd "$1" || exit 1
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }
formatter=$(command -v clang-format-14) || { echo "SKIP: clang-format-14 is not installed"; exit 77; }
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 "$formatter" --dry-run -Werror
