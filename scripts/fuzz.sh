#!/usr/bin/env bash
# Coverage-guided fuzzing of the readers of files a user receives: libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, every source compiled with coverage.
# Usage: scripts/fuzz.sh [--minutes N] [--jobs J] [--timeout S] [--merge] [--list] [TARGET...]
#   --minutes N  fuzz each target N minutes (default 10), one target after another
#   --jobs J     fuzzing processes per target (default: every core)
#   --timeout S  an input that runs longer than S seconds is a finding (default 1)
#   --merge      then add to each target's corpus folder the inputs that reach coverage
#                its files do not (libFuzzer's -merge=1), to be committed with it
#   --list       names the targets and stops
#   TARGET       fuzz these (default: every target of build-fuzz/fuzz/targets.txt)
# Builds in build-fuzz/ with clang-19, which the script installs from Debian when it is
# missing and it runs as root. Each target fuzzes in build-fuzz/corpus/<target>/, seeded
# from its corpus folder; a finding (a sanitizer report, a leak, a crash, an input over
# the time limit or 2 GB of memory) is written to that corpus folder as
# crash-<hash>, leak-<hash>, timeout-<hash> or oom-<hash>, so that the replay test of
# every build runs it from then on. ZOV_JOBS sets the compile jobs (default: every core).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builddir="$top/build-fuzz"
minutes=10
jobs="$(nproc)"
timeout=1
merge=0
list=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --minutes | --jobs | --timeout)
            [ $# -ge 2 ] || { echo "Tilvalget $1 mangler en værdi" >&2; exit 2; }
            case "$1" in
                --minutes) minutes="$2" ;;
                --jobs) jobs="$2" ;;
                --timeout) timeout="$2" ;;
            esac
            shift
            ;;
        --merge) merge=1 ;;
        --list) list=1 ;;
        -*) echo "Ukendt tilvalg: $1" >&2; exit 2 ;;
        *) targets+=("$1") ;;
    esac
    shift
done
for number in "$minutes" "$jobs" "$timeout"; do
    [[ "$number" =~ ^[1-9][0-9]*$ ]] || { echo "Ikke et positivt heltal: $number" >&2; exit 2; }
done

# clang-19 builds every source (clang 14 stops on some of the compile-time literals).
clang_packages=(clang-19 libclang-rt-19-dev lld-19)
if ! command -v clang++-19 >/dev/null ||
    [ ! -e "$(clang++-19 -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "clang-19 mangler: installér ${clang_packages[*]} (apt-get) og kør igen" >&2
        exit 1
    fi
    apt-get install -y --no-install-recommends "${clang_packages[@]}"
fi

export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# Warnings stay warnings here: clang reports some that GCC, the compiler of the test
# command, does not (an unused private member), and a night's fuzzing should not wait on them.
CC=clang-19 CXX=clang++-19 cmake -S "$top" -B "$builddir" -G Ninja -DZOV_FUZZ=ON \
    -DZOV_BUILD_GUI=OFF -DZOV_BUILD_BENCH=OFF -DZOV_WERROR=OFF -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZOV_UNITY_BUILD=ON -DZOV_SHARED_DIR="$top/../shared" >/dev/null
list_file="$builddir/fuzz/targets.txt"
declare -A corpus_of dictionary_of
known=()
while IFS=$'\t' read -r name corpus dictionary; do
    [ -n "$name" ] || continue
    known+=("$name")
    corpus_of[$name]="$corpus"
    dictionary_of[$name]="$dictionary"
done <"$list_file"
if [ "$list" = 1 ]; then
    printf '%s\n' "${known[@]}"
    exit 0
fi
[ ${#targets[@]} -gt 0 ] || targets=("${known[@]}")
for name in "${targets[@]}"; do
    [ -n "${corpus_of[$name]:-}" ] || { echo "Ukendt mål: $name (se --list)" >&2; exit 2; }
done
build_targets=()
for name in "${targets[@]}"; do build_targets+=(--target "$name"); done
cmake --build "$builddir" --parallel "${ZOV_JOBS:-$(nproc)}" "${build_targets[@]}"

# A finding stops the process that found it; the sanitizers say why on standard error.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LC_ALL=da_DK.UTF-8 LANG=da_DK.UTF-8

# CPU seconds of the children waited for so far (user and system), from `times` of this
# shell written to the file $1 (a subshell would count its own children only).
child_seconds() {
    tail -n 1 "$1" | awk '{
        s = 0
        for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] }
        printf "%.0f", s }'
}

rows=()
for name in "${targets[@]}"; do
    corpus="${corpus_of[$name]}"
    work="$builddir/corpus/$name"
    log="$builddir/logs/$name.log"
    mkdir -p "$work" "$corpus" "$(dirname "$log")"
    before="$(ls "$corpus" | grep -cE '^(crash|leak|timeout|oom)-' || true)"
    options=(-fork="$jobs" -ignore_crashes=1 -max_total_time=$((minutes * 60))
        -timeout="$timeout" -rss_limit_mb=2048 -artifact_prefix="$corpus/")
    [ "${dictionary_of[$name]}" = - ] || options+=(-dict="${dictionary_of[$name]}")
    echo "== $name: $minutes min på $jobs processer (log: $log)"
    times >"$builddir/times"
    cpu_before="$(child_seconds "$builddir/times")"
    "$builddir/fuzz/$name" "${options[@]}" "$work" "$corpus" >"$log" 2>&1 || true
    times >"$builddir/times"
    cpu=$(($(child_seconds "$builddir/times") - cpu_before))
    # A timeout of a loaded machine is no finding: one that does not repeat is dropped. Only
    # libFuzzer's own (timeout-<sha1>): one kept by name is a mended finding, which runs fast.
    for found in "$corpus"/timeout-*; do
        [[ "$(basename "$found")" =~ ^timeout-[0-9a-f]{40}$ ]] || continue
        if "$builddir/fuzz/$name" -timeout="$timeout" -runs=1 "$found" >>"$log" 2>&1; then
            echo "timeout gentog sig ikke: $found" >>"$log"
            rm -f "$found"
        fi
    done
    after="$(ls "$corpus" | grep -cE '^(crash|leak|timeout|oom)-' || true)"
    stats="$(grep -E '^#[0-9]+: cov: ' "$log" | tail -n 1 || true)"
    # The edges the build instrumented: the first count of "(N inline 8-bit counters)".
    edges="$(grep -oE '\([0-9]+ inline 8-bit counters\)' "$log" | head -n 1 | grep -oE '^\([0-9]+' |
        tr -d '(' || true)"
    runs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$stats")"
    cov="$(grep -oE 'cov: [0-9]+' <<<"$stats" | grep -oE '[0-9]+' || echo '?')"
    corp="$(grep -oE 'corp: [0-9]+' <<<"$stats" | grep -oE '[0-9]+' || echo '?')"
    rate="$(grep -oE 'exec/s: [0-9]+' <<<"$stats" | grep -oE '[0-9]+' || echo '?')"
    if [ "$merge" = 1 ]; then
        "$builddir/fuzz/$name" -merge=1 -timeout="$timeout" -rss_limit_mb=2048 \
            "$corpus" "$work" >>"$log" 2>&1 || echo "fletning mislykkedes: $name (se $log)" >&2
    fi
    rows+=("$(printf '%-26s %8s %12s %8s %14s %8s %9s' "$name" \
        "$(awk -v s="$cpu" 'BEGIN { printf "%.1f", s / 60 }')" "${runs:-?}" \
        "$rate" "$cov/${edges:-?}" "$(ls "$corpus" | wc -l)" "$((after - before))")")
done

printf '\n%-26s %8s %12s %8s %14s %8s %9s\n' mål CPU-min kørsler kørsler/s dækning korpus fund
printf '%s\n' "${rows[@]}"
