#!/usr/bin/env bash
# Checks that every C++ source and header of the checkout is formatted with the root
# .clang-format. The whole tree was formatted once, so checking every file also covers
# every changed and new one; it takes a few seconds.
# Usage: scripts/check-format.sh [--fix]   (--fix formats the files in place)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
fix=0
[ "${1:-}" = "--fix" ] && fix=1

if ! command -v clang-format >/dev/null; then
    echo "clang-format findes ikke (scripts/install-deps.sh installerer det)" >&2
    exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print)
fi
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done

if [ "$fix" = 1 ]; then
    printf '%s\0' "${existing[@]}" | xargs -0 -n 100 -P "$(nproc)" clang-format -i
    exit 0
fi
if ! out="$(printf '%s\0' "${existing[@]}" |
    xargs -0 -n 100 -P "$(nproc)" clang-format --dry-run -Werror 2>&1)"; then
    echo "$out" | grep ': error:' | cut -d: -f1 | sort -u | sed 's/^/ikke formateret: /' >&2
    echo "Formatér med: scripts/check-format.sh --fix" >&2
    exit 1
fi
echo "Formatering: ${#existing[@]} filer følger .clang-format"
