#!/usr/bin/env bash
# Installs Kavetta into a scratch root as a user would install it, starts the installed program
# with a clip, and builds the Debian package; checks where things land and what the package holds.
#   test_install.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Installed under a prefix: the program folder, the command, the desktop entry and the icon.
root=$scratch/root
prefix=/usr/local
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$root$prefix
for file in lib/kavetta/Tolvane lib/kavetta/profile.txt lib/kavetta/Readme.txt \
            share/applications/kavetta.desktop share/icons/hicolor/scalable/apps/kavetta.svg; do
    [[ -f $installed/$file ]] || fail "$file is not installed"
done
[[ $(readlink "$installed/bin/kavetta") == ../lib/kavetta/Tolvane ]] || fail "bin/kavetta does not lead to the program"
[[ ! -w $installed/lib/kavetta || $(stat -c %a "$installed/lib/kavetta") == 555 ]] ||
    fail "the program folder is left writable"
desktop-file-validate "$installed/share/applications/kavetta.desktop" || fail "the desktop entry is not valid"
grep -q '^Exec=kavetta %F$' "$installed/share/applications/kavetta.desktop" || fail "the desktop entry does not pass files"
grep -q '^MimeType=.*video/mp4;.*inode/directory;' "$installed/share/applications/kavetta.desktop" ||
    fail "the desktop entry does not take videos and folders"

# Started through the command, with a clip as a file manager would pass it: the clip is listed,
# the settings go to the user's configuration folder and nothing is written under the prefix.
home=$scratch/home
mkdir -p "$home"
clip="$scratch/clips/a trip.avi"
mkdir -p "$(dirname "$clip")"
ffmpeg -loglevel error -f lavfi -i testsrc=duration=1:size=160x120:rate=10 -y "$clip"
before=$(find "$root" -printf '%p %s %T@\n' | sort)
rows=$(cd "$scratch" && HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache QT_QPA_PLATFORM=offscreen \
       KAVETTA_PRINT_ROWS_AND_QUIT=1 timeout 60 "$installed/bin/kavetta" "$clip" | tr '\0' '\n')
grep -qxF "$clip" <<<"$rows" || fail "the clip is not listed: $rows"
[[ -f $home/config/kavetta/Tolvane.ini ]] || fail "the settings are not in the user's configuration folder"
grep -q '^C11=' "$home/config/kavetta/Tolvane.ini" || fail "the settings file is incomplete"
after=$(find "$root" -printf '%p %s %T@\n' | sort)
[[ $before == "$after" ]] || fail "something was written under the prefix: $(diff <(echo "$before") <(echo "$after"))"

# The Debian package made from the same rules.
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/kavetta_*_*.deb)
[[ $(dpkg-deb -f "$deb" Package) == kavetta ]] || fail "package name"
[[ -n $(dpkg-deb -f "$deb" Version) ]] || fail "no version"
[[ -n $(dpkg-deb -f "$deb" Description) ]] || fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 ffmpeg fonts-ipafont-gothic fonts-wine; do
    grep -q "$package" <<<"$depends" || fail "$package is not a dependency: $depends"
done
contents=$(dpkg-deb -c "$deb")
for entry in './usr/lib/kavetta/Tolvane' './usr/lib/kavetta/profile.txt' './usr/lib/kavetta/Readme.txt' \
             './usr/bin/kavetta -> ../lib/kavetta/Tolvane' './usr/share/applications/kavetta.desktop' \
             './usr/share/icons/hicolor/scalable/apps/kavetta.svg'; do
    grep -qF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
echo "PASS: installed, started, packaged"
