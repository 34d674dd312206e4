#!/usr/bin/env bash
# Configures and builds the suite. Usage: scripts/build.sh [--sanitize] [BUILD_DIR]
# ZOV_JOBS sets the number of parallel compile jobs (default: every core).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=OFF
builddir=""
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=ON ;;
        *) builddir="$arg" ;;
    esac
done
if [ -z "$builddir" ]; then
    if [ "$sanitize" = ON ]; then builddir="$top/build-sanitize"; else builddir="$top/build"; fi
fi
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# Paths inside the checkout are hashed relative to it, so another checkout of the same
# sources (a second clone, a git worktree) reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
jobs="${ZOV_JOBS:-$(nproc)}"
cmake -S "$top" -B "$builddir" -G Ninja -DZOV_SANITIZE="$sanitize" \
    -DZOV_SHARED_DIR="$top/../shared" >/dev/null
cmake --build "$builddir" --parallel "$jobs"
