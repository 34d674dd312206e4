#!/usr/bin/env bash
# The demo job: copies the demo project (data/demo) to a fresh temporary project
# folder and runs catalogue utilities on it through zovhost, as the outside host
# would: SORT, DIFF against the older fixed-point catalogue, PRINTPKT and NYKODE.
# Prints each command and shows the listings. The repository is never written.
# Usage: scripts/demo-job.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
host="$build/bin/zovhost"
if [ ! -x "$host" ]; then
    echo "zovhost findes ikke: $host (byg først med scripts/build.sh)" >&2
    exit 2
fi

project="$(mktemp -d "${TMPDIR:-/tmp}/zov-demo.XXXXXX")"
trap 'rm -rf "$project"' EXIT
cp -R "$top/data/demo/." "$project/"
echo "Projektmappe: $project (kopi af data/demo)"

status=0
run() {
    echo
    echo "== zovhost $*"
    "$host" "$@" || status=$?
}
# Listings are Windows-1252 with CRLF and form feeds; shown as UTF-8 text.
show() {
    echo
    echo "-- $(basename "$1")"
    iconv -f WINDOWS-1252 -t UTF-8 "$1" | tr -d '\r\f'
}

# Sort by point number (length, then text) into a new catalogue.
run SORT 0 2 "$project" "$project/demo_stor.pkt" "$project/demo_sorteret.pkt"
echo
echo "-- demo_sorteret.pkt (de første 12 linjer)"
head -n 12 "$project/demo_sorteret.pkt" | iconv -f WINDOWS-1252 -t UTF-8 | tr -d '\r'

# Differences of the re-measured points from the older catalogue, paired by number,
# heights included, counted within 5 cm. The control file is deleted by DIFF.
printf '%s\r\n' "$project/demo.pkt" > "$project/diff_styr.txt"
run DIFF -1 1 0 1 0.05 "$project" "$project/demo_stor.pkt" "$project/diff_styr.txt" \
    "$project/differenser.pkt" "$project/differenser.res"
show "$project/differenser.res"

# Coordinate list: number, code, both coordinates, height and origin.
printf '%s\r\n' 1 2 13 1 15 25 1 27 40 1 42 55 1 57 68 1 71 82 0 0 0 0 0 0 > "$project/liste_layout.txt"
printf '%s\r\n' "$project/demo_stor.pkt" > "$project/liste_navne.txt"
run PRINTPKT 0 1 "$project" "$project/liste_layout.txt" "$project/liste_navne.txt" \
    "$project/koordinatliste.res" -
show "$project/koordinatliste.res"

# A code table from the codes the catalogue uses.
run NYKODE "$project" "$project/demo_stor.pkt" "$project/demo_ny.kod" - "$project/kodeoversigt.res"
show "$project/kodeoversigt.res"

echo
if [ "$status" -eq 0 ]; then
    echo "Demojobbet sorterede demo_stor.pkt, beregnede differenser mod demo.pkt, udskrev en" \
         "koordinatliste og en kodeoversigt gennem zovhost."
else
    echo "Demojobbet fejlede (status $status)."
fi
exit "$status"
