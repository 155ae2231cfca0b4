#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
#                         built in build-sanitize/
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
if [[ "${1:-}" == "--sanitize" ]]; then
    export KAVETTA_BUILD_DIR=$top/build-sanitize KAVETTA_BUILD_TYPE=Debug
    "$top/scripts/build.sh" -DKAVETTA_SANITIZE=ON
else
    "$top/scripts/build.sh"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${KAVETTA_BUILD_DIR:-$top/build}" --output-on-failure -j"$(nproc)"
