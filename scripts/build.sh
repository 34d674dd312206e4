#!/usr/bin/env bash
# Configures and builds the suite.
# Usage: scripts/build.sh [--sanitize] [--sanitized-elsewhere] [--target T]... [BUILD_DIR]
#   --sanitize  builds with -fsanitize=address,undefined (default folder build-sanitize)
#   --sanitized-elsewhere  leaves the tests of tests/sanitize.txt out of this build: the
#               sanitizer build runs them (scripts/run-tests.sh --sanitize)
#   --target T  builds only T and what it needs (default: everything)
# ZOV_JOBS sets the number of parallel compile jobs (default: every core).
# Warnings are errors here (ZOV_WERROR); a plain cmake build only reports them.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=OFF
elsewhere=OFF
builddir=""
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) sanitize=ON ;;
        --sanitized-elsewhere) elsewhere=ON ;;
        --target)
            [ $# -ge 2 ] || { echo "Tilvalget --target mangler et mål" >&2; exit 2; }
            targets+=(--target "$2")
            shift
            ;;
        *) builddir="$1" ;;
    esac
    shift
done
if [ -z "$builddir" ]; then
    if [ "$sanitize" = ON ]; then builddir="$top/build-sanitize"; else builddir="$top/build"; fi
fi
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# Each checkout keeps its own entries in the cache: shared between checkouts (a base folder
# and no hashed working folder), a hit handed one checkout the dependency lists of another,
# whose unity files name their sources by absolute path, and ninja then did not rebuild an
# edited source.
# The plain and the sanitizer builds of the suite, in their changing versions, outgrow ccache's
# default 5 GB, which evicted objects between two runs.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
jobs="${ZOV_JOBS:-$(nproc)}"
# The scripts build without debug information (-O2 as RelWithDebInfo, no -g): it took a
# third of the compile time and most of the build tree, and a test failure is read from its
# message. Build with -DCMAKE_BUILD_TYPE=Debug to step through the code.
cmake -S "$top" -B "$builddir" -G Ninja -DZOV_SANITIZE="$sanitize" \
    -DZOV_SANITIZED_TESTS_ELSEWHERE="$elsewhere" -DZOV_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DZOV_UNITY_BUILD=ON \
    -DZOV_SHARED_DIR="$top/../shared" >/dev/null
cmake --build "$builddir" --parallel "$jobs" "${targets[@]}"
