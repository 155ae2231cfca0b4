#!/usr/bin/env bash
# Renders the icon's PNG sizes from resources/kavetta.svg into resources/icons/. The PNGs are
# committed: Qt reads PNG without a plug-in (the window icon, from the resource or the icon
# theme), while SVG needs the separate Qt SVG module. Run again after changing the SVG; it needs
# rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$top/resources/icons"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" "$top/resources/kavetta.svg" \
        --output "$top/resources/icons/kavetta-$size.png"
done
