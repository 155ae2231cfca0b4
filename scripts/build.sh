#!/usr/bin/env bash
# Configures (once) and builds into build/ (or the folder named by KAVETTA_BUILD_DIR);
# later calls only rebuild what changed. Extra arguments go to the CMake configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KAVETTA_BUILD_DIR:-$top/build}
if [[ ! -f "$build/build.ninja" || $# -gt 0 ]]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KAVETTA_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)"
