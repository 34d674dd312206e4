#!/bin/sh
# Instructions of the user's shapefile road (ShapefileUsersRoad: the catalogue loaded,
# everything selected, the shapefile written) and of ogr2ogr making the same shapefile from
# the CSV the benchmark leaves, counted by callgrind: the figure behind the time ratio
# without the noise of a busy machine. Ours counts inside the road alone (its start-up in
# the editor is long past), the catalogue loader's helper threads included; ogr2ogr's is
# the whole process, as its time is.
#   kuz/exchange/bench/road_instructions.sh build/benchmarks/bench_kuz_exchange 1
# (1: every field of the export dialog; 0: the dialog's default).
set -eu
[ $# -eq 2 ] || { echo "usage: $0 <bench_kuz_exchange binary> <0|1>" >&2; exit 2; }
binary=$1 fields=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One turn of the road under callgrind, counted inside the road; the benchmark leaves its
# CSV for ogr2ogr's count.
ZOV_BENCH_TURNS=1 ZOV_BENCH_ROAD_CSV="$out/road.csv" valgrind --tool=callgrind --callgrind-out-file="$out/ours" \
    --collect-atstart=no --toggle-collect='*shapefileRoadOnce*' \
    --toggle-collect='*PointReadAhead::work*' \
    "$binary" --benchmark_filter="^ShapefileUsersRoad/$fields/" --benchmark_min_time=0.001 \
    >"$out/log" 2>&1 || { cat "$out/log" >&2; exit 1; }
ours=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/ours")
valgrind --tool=callgrind --callgrind-out-file="$out/theirs" \
    ogr2ogr -f "ESRI Shapefile" "$out/ogr.shp" "$out/road.csv" >"$out/log" 2>&1 ||
    { cat "$out/log" >&2; exit 1; }
theirs=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/theirs")
awk -v f="$fields" -v o="$ours" -v t="$theirs" \
    'BEGIN { printf "ShapefileUsersRoad/%s road_Ir=%s ogr2ogr_Ir=%s ratio=%.2f\n", f, o, t, (o > 0 ? t / o : 0) }'
