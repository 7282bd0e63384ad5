#!/usr/bin/env bash
# Renders the skin twice into fresh folders and compares every byte: the PNGs that go into the
# archive and the program must follow from the sources alone.
#
#   skin/check-reproducible.sh FONTS_DIR
set -euo pipefail

if [ "$#" -ne 1 ]; then
    echo "usage: $0 FONTS_DIR" >&2
    exit 2
fi

skin_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$skin_dir/render.sh" "$work/first" "$1" >/dev/null
"$skin_dir/render.sh" "$work/second" "$1" >/dev/null

status=0
for tree in archive browser; do
    if ! diff <(cd "$work/first/$tree" && find . -type f | LC_ALL=C sort) \
              <(cd "$work/second/$tree" && find . -type f | LC_ALL=C sort) >/dev/null; then
        echo "FAIL: the two renders made different sets of files under $tree/" >&2
        status=1
        continue
    fi
    while IFS= read -r -d '' file; do
        if ! cmp -s "$work/first/$tree/$file" "$work/second/$tree/$file"; then
            echo "FAIL: $tree/${file#./} differs between two renders of the same source" >&2
            status=1
        fi
    done < <(cd "$work/first/$tree" && find . -type f -print0)
done

count=$(find "$work/first/archive" "$work/first/browser" -type f | wc -l)
if [ "$status" -eq 0 ]; then
    echo "Two renders of $count skin images are byte for byte the same"
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
exit "$status"
