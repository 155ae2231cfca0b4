#!/usr/bin/env bash
# Installs what is missing, builds the program (and only what it needs), and starts Kavetta with
# the files or folders given.
#   ./run.sh [files or folders…]
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" --target Tolvane
exec "$top/build/kavetta/Tolvane" "$@"
