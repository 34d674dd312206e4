#!/usr/bin/env bash
# Configures and builds the suite. Usage: scripts/build.sh [--sanitize] [BUILD_DIR]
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
cmake -S "$top" -B "$builddir" -G Ninja -DZOV_SANITIZE="$sanitize" \
    -DZOV_SHARED_DIR="$top/../shared" >/dev/null
cmake --build "$builddir" --parallel "$(nproc)"
