#!/usr/bin/env bash
# Configures (once) and builds into build/ (or the folder named by KAVETTA_BUILD_DIR);
# later calls only rebuild what changed.
#   build.sh [--target NAME] [CMake configure arguments…]
# --target builds that target and what it needs instead of everything; the other arguments go
# to the CMake configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KAVETTA_BUILD_DIR:-$top/build}
target=()
if [[ "${1:-}" == "--target" ]]; then
    target=(--target "$2")
    shift 2
fi
if [[ ! -f "$build/build.ninja" || $# -gt 0 ]]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KAVETTA_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
fi
cmake --build "$build" "${target[@]}" -- -j"$(nproc)"
