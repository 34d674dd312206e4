#!/bin/sh
# Instructions of one converter benchmark's conversion and of its floor, counted by
# callgrind over a single iteration: the counts behind `floor_ratio` without the noise
# of a busy machine. The floor's writing is mostly the kernel's, which callgrind does not
# count, so the instruction ratio runs above the time ratio. A conversion that hands work
# to helper threads names the functions they run as further arguments: callgrind counts a
# thread only from its own entry into a named function, so they would be left out.
#   bench/floor_instructions.sh build/benchmarks/bench_zovconv_gsi BM_Leica2Zov
#   bench/floor_instructions.sh build/benchmarks/bench_dgn BM_Zov2MstExport100kPoints \
#       'zov::cadconv::PointTexts::write*'
set -euf # no file-name expansion: the patterns hold "*"
[ $# -ge 2 ] || { echo "usage: $0 <benchmark binary> <benchmark name> [helper function]..." >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions counted only inside the functions named by the patterns.
count() {
    name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out/$name" --collect-atstart=no "$@" \
        "$binary" --benchmark_filter="^$benchmark(/|\$)" --benchmark_min_time=0.001 >"$out/log" 2>&1 ||
        { cat "$out/log" >&2; exit 1; }
    sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/$name"
}
binary=$1 benchmark=$2
shift 2
helpers=""
for helper in "$@"; do
    helpers="$helpers --toggle-collect=$helper"
done
# shellcheck disable=SC2086 # one option a helper; the patterns hold no blanks
conversion=$(count conversion --toggle-collect='*zov::bench::FloorRatio::convert<*' $helpers)
floor=$(count floor --toggle-collect='zov::bench::bareLineRead*' --toggle-collect='zov::bench::bareWriteBytes*')
awk -v name="$benchmark" -v c="$conversion" -v f="$floor" \
    'BEGIN { printf "%s conversion_Ir=%s floor_Ir=%s ratio=%.2f\n", name, c, f, (f > 0 ? c / f : 0) }'
