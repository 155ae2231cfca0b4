#!/usr/bin/env bash
# Installs the Debian packages Kavetta needs to build, test and run, when any is missing.
# Runs apt-get as root, or through sudo for another user. Nothing comes from anywhere else.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    ccache                  # compiles once made are taken from its cache (a fresh clone, another branch)
    qt6-base-dev            # Qt 6 Widgets, Gui, Core and QtTest
    libfontconfig-dev       # the program loads the desktop's font configuration itself, before Qt
    fontconfig              # fc-match: the font tests compare the program's matches with it
    qt6-translations-l10n   # qtbase_ja.qm: Qt's own buttons and dialogs in Japanese, as the windows are
    ffmpeg                  # the encoder Kavetta drives
    fonts-ipafont-gothic    # IPAPGothic, drawn where the windows ask for "ＭＳ Ｐゴシック"
    fonts-wine              # Wine's Tahoma-metric font, for the title and the small buttons
    fonts-dejavu-core       # the fallback face
    xvfb xauth              # looking at the windows without a display
    desktop-file-utils      # checking the desktop entry of the installed program
    dpkg-dev                # dpkg-shlibdeps, which finds the package's library dependencies
    lintian                 # checking the Debian package
    appstream               # checking the software-centre metadata (appstreamcli)
    xdotool                 # pressing the installed program's buttons in the install test
    dbus-daemon dbus-bin    # a private session bus for the tests of what the desktop hears
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
