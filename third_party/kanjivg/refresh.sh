#!/usr/bin/env bash
# Writes kanjivg.tar.xz and COPYING here from a KanjiVG checkout: the base files kanji/XXXXX.svg
# (five lower-case hex digits; variant files, whose names hold a dash, are left out). The archive
# is the same bytes for the same files: names sorted, owner, mode and time fixed.
#   third_party/kanjivg/refresh.sh /path/to/kanjivg [YYYY-MM-DD of the commit]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=${1:?usage: refresh.sh KANJIVG_FOLDER [COMMIT_DATE]}
date=${2:-2026-05-13}
[ -d "$source/kanji" ] || { echo "refresh.sh: $source/kanji is not a folder" >&2; exit 1; }
list=$(mktemp)
archive=$(mktemp)
trap 'rm -f "$list" "$archive"' EXIT
(cd "$source" && find kanji -maxdepth 1 -type f -name '*.svg' | grep -E '^kanji/[0-9a-f]{5}\.svg$' | LC_ALL=C sort) > "$list"
echo "Packing $(wc -l < "$list") files of $source/kanji" >&2
tar -C "$source" --no-recursion --owner=0 --group=0 --numeric-owner --mode='a+rX,u+w,go-w' \
    --mtime="$date 00:00:00Z" --format=gnu -cf - kanji -T "$list" | xz -9 -T1 > "$archive"
mv "$archive" "$here/kanjivg.tar.xz"
chmod 644 "$here/kanjivg.tar.xz"
install -m 644 "$source/COPYING" "$here/COPYING"
echo "Wrote $here/kanjivg.tar.xz ($(stat -c %s "$here/kanjivg.tar.xz") bytes); now record the commit in README.md" >&2
