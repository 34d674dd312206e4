#!/usr/bin/env bash
# Installs what is missing, checks the formatting, the layering of the includes and the
# lengths of the sources, builds, runs every test and, briefly, every benchmark, and checks
# that the sources the branch changed compile on their own.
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
# An include against the layers, or a source past the house's 1,000 lines, fails the run
# before anything is built.
"$top/scripts/check-layers.sh"
"$top/scripts/check-file-lengths.sh"
plain=()
[ "$sanitize" = 1 ] && plain=(--sanitized-elsewhere)
"$top/scripts/build.sh" "${plain[@]}" "$top/build"
jobs="$(nproc)"

# The sanitizer build runs beside the plain tests and benchmarks at the lowest priority:
# it takes the time they leave (the window tests' and the started programs' waits) and
# yields whenever they can run. Its report is shown when it is waited for.
# A run stopped by a failing test takes that build along (it is a process group of its own).
sanitize_pid=""
sanitize_log=""
reports=""
cleanup() {
    [ -z "$sanitize_pid" ] || kill -- "-$sanitize_pid" 2>/dev/null || true
    rm -rf "$reports" "$sanitize_log"
}
trap cleanup EXIT
if [ "$sanitize" = 1 ]; then
    sanitize_log="$(mktemp "${TMPDIR:-/tmp}/zov-sanitize-build-XXXXXX")"
    setsid nice -n 19 "$top/scripts/build.sh" --sanitize --target sanitize_tests \
        "$top/build-sanitize" >"$sanitize_log" 2>&1 &
    sanitize_pid=$!
fi
(cd "$top/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

# Benchmarks run briefly so they keep working; their numbers are reported, never judged.
# As many run at once as there are cores: most run on one thread, and one after another
# they took some ten minutes of a 2-core machine. Each one's report is shown whole, in
# name order, and a benchmark that fails fails the run.
# The instrument benchmarks take a real cable's time for every byte: 2,000 lines at 9600
# baud are some two minutes of waiting, longer than all the others together on 8 cores.
export ZOV_TERM_BENCH_LINES="${ZOV_TERM_BENCH_LINES:-100}"
reports="$(mktemp -d "${TMPDIR:-/tmp}/zov-bench-XXXXXX")"
# shellcheck disable=SC2016 # the inner shell expands them
find "$top/build/benchmarks" -maxdepth 1 -type f -perm -u+x -print0 |
    xargs -0 -r -n 1 -P "$jobs" sh -c \
        'name="$(basename "$2")"; "$2" --benchmark_min_time=0.01 >"$1/$name.log" 2>&1;
         echo $? >"$1/$name.status"' sh "$reports"
bench_failed=0
for status in "$reports"/*.status; do
    [ -e "$status" ] || continue
    name="$(basename "$status" .status)"
    echo "== $name"
    cat "$reports/$name.log"
    if [ "$(cat "$status")" != 0 ]; then
        echo "Benchmarken $name fejlede (status $(cat "$status"))" >&2
        bench_failed=1
    fi
done
[ "$bench_failed" = 0 ]

built=("$top/build")
if [ "$sanitize" = 1 ]; then
    built_ok=0
    wait "$sanitize_pid" && built_ok=1
    sanitize_pid=""
    cat "$sanitize_log"
    [ "$built_ok" = 1 ] || { echo "Sanitizer-bygningen fejlede" >&2; exit 1; }
    (cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 \
        ctest --output-on-failure --parallel "$jobs" --timeout 900 -L sanitize)
    built+=("$top/build-sanitize")
fi

# The sources the branch changed compile on their own, as a plain cmake build compiles
# them (the unity batches above can hide an include a source lacks).
"$top/scripts/check-units.sh" "${built[@]}"
