#!/usr/bin/env bash
# Fails on a product source file of more than 1,000 lines: the house's measure, so that a
# file holds one idea and is split by trade before it grows past it. Product sources are
# the C++ sources and headers outside the tests' folders (benchmarks included).
# Usage: scripts/check-file-lengths.sh [TOP]   (default: this checkout)
set -euo pipefail
top="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$top"
limit=1000
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' -t files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -d '' -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
product=()
for f in "${files[@]}"; do
    f="${f#./}"
    case "/$f" in */tests/*) continue ;; esac
    [ -f "$f" ] && product+=("$f")
done
# One wc for them all: "<lines> <name>" a file, then the total (no source is named so).
long=0
while read -r lines name; do
    [ "$name" = total ] && continue
    if [ "$lines" -gt "$limit" ]; then
        echo "for lang: $name har $lines linjer (højst $limit; del filen efter fag)" >&2
        long=1
    fi
done < <(printf '%s\0' "${product[@]}" | wc -l --files0-from=-)
[ "$long" = 0 ] || exit 1
echo "Fillængder: ${#product[@]} kildefiler har højst $limit linjer"
