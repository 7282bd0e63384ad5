#!/usr/bin/env bash
# Runs the skin's generator into a fresh folder and compares its output with the committed SVGs,
# so that the sources in skin/svg cannot drift from skin/generate.py.
#
#   skin/check-generated.sh
set -euo pipefail

skin_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$skin_dir/generate.py" "$work"

if diff -r "$skin_dir/svg" "$work" >"$work.diff" 2>&1; then
    rm -f "$work.diff"
    echo "skin/svg matches skin/generate.py"
    echo "1 passed, 0 failed"
else
    echo "FAIL: skin/svg differs from what skin/generate.py writes; run" >&2
    echo "      /usr/bin/python3 skin/generate.py   and commit the result. Differences:" >&2
    head -n 40 "$work.diff" >&2
    rm -f "$work.diff"
    echo "0 passed, 1 failed"
    exit 1
fi
