#!/usr/bin/env bash
# Installs what is missing, checks the layering of the includes, builds, and runs every test
# and, briefly, every benchmark.
# Usage: scripts/run-tests.sh [--sanitize]
#   --sanitize  builds the tests named in tests/sanitize.txt (parsers, index arithmetic,
#               file code) with -fsanitize=address,undefined and runs them there instead of
#               in the plain build, which then builds and runs every other test.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=0
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=1 ;;
        *) echo "Ukendt tilvalg: $arg" >&2; exit 2 ;;
    esac
done

"$top/scripts/install-deps.sh"
"$top/scripts/check-format.sh"
# An include against the layers fails the run before anything is built.
"$top/scripts/check-layers.sh"
plain=()
[ "$sanitize" = 1 ] && plain=(--sanitized-elsewhere)
"$top/scripts/build.sh" "${plain[@]}" "$top/build"
jobs="$(nproc)"
(cd "$top/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

# Benchmarks run briefly so they keep working; their numbers are reported, never judged.
for b in "$top"/build/benchmarks/*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.01
done

if [ "$sanitize" = 1 ]; then
    "$top/scripts/build.sh" --sanitize --target sanitize_tests "$top/build-sanitize"
    (cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 \
        ctest --output-on-failure --parallel "$jobs" --timeout 900 -L sanitize)
fi
