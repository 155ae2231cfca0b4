#!/usr/bin/env bash
# Installs Kavetta into a scratch prefix as a user would install it, converts a clip with the
# installed program as an ordinary user for whom the prefix is read-only, and builds and checks
# the Debian package. Prints a FAIL line for each fault found.
#   test_install.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
give_up() {
    echo "FAIL: $*" >&2
    exit 1
}
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
homepage=$(cache_value KAVETTA_HOMEPAGE)

# --- Installed under a prefix --------------------------------------------------------------------
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || give_up "cmake --install failed"
program_folder=$prefix/lib/kavetta
for file in lib/kavetta/Tolvane lib/kavetta/profile.txt lib/kavetta/Readme.txt lib/kavetta/installed \
            share/applications/kavetta.desktop share/icons/hicolor/scalable/apps/kavetta.svg \
            share/icons/hicolor/48x48/apps/kavetta.png share/metainfo/io.github.kavetta.metainfo.xml \
            share/man/man1/kavetta.1.gz share/doc/kavetta/copyright share/doc/kavetta/changelog.gz; do
    [[ -f $prefix/$file ]] || fail "$file is not installed"
done
[[ $(readlink "$prefix/bin/kavetta") == ../lib/kavetta/Tolvane ]] || fail "bin/kavetta does not lead to the program"
[[ ! -e $build/kavetta/installed ]] || fail "the build's program folder carries the marker of an installed program"
[[ $(wc -l <"$program_folder/installed") == 1 ]] || fail "the marker file is not one line of text"

# The program folder as a distribution keeps it: folders 0755, files 0644, the program 0755.
for entry in "$prefix/bin" "$program_folder" "$prefix/share/doc/kavetta" "$prefix/share/man/man1"; do
    [[ $(stat -c %a "$entry") == 755 ]] || fail "${entry#"$prefix"/} is $(stat -c %a "$entry"), not 755"
done
[[ $(stat -c %a "$program_folder/Tolvane") == 755 ]] || fail "the program is $(stat -c %a "$program_folder/Tolvane"), not 755"
for file in profile.txt Readme.txt installed; do
    [[ $(stat -c %a "$program_folder/$file") == 644 ]] || fail "$file is $(stat -c %a "$program_folder/$file"), not 644"
done

# The desktop entry takes videos, and folders only through "Open with" (%F): it does not claim
# to open folders, which would make Kavetta the desktop's folder viewer.
desktop=$prefix/share/applications/kavetta.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -q '^Exec=kavetta %F$' "$desktop" || fail "the desktop entry does not pass files and folders"
grep -q '^MimeType=.*video/mp4;' "$desktop" || fail "the desktop entry does not take videos"
! grep -q 'inode/directory' "$desktop" || fail "the desktop entry claims to open folders"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/io.github.kavetta.metainfo.xml" >/dev/null ||
        fail "the metainfo is not valid: $(appstreamcli validate --no-net "$prefix/share/metainfo/io.github.kavetta.metainfo.xml")"
fi
[[ $(zcat "$prefix/share/man/man1/kavetta.1.gz" | head -1) == '.TH KAVETTA 1 '* ]] || fail "the manual page is not one of kavetta(1)"
[[ $(zcat "$prefix/share/doc/kavetta/changelog.gz" | head -1) == "kavetta ($version) "* ]] ||
    fail "the changelog does not begin with version $version"

# --- The installed program used by an ordinary user ------------------------------------------------
# The user has a home of its own, no settings yet, and a videos folder named in user-dirs.dirs
# that does not exist yet. The clip is named relative to the current folder.
home=$scratch/home
videos="$home/My Videos"
mkdir -p "$home/config" "$home/runtime" "$scratch/clips" "$scratch/work"
echo "XDG_VIDEOS_DIR=\"\$HOME/My Videos\"" >"$home/config/user-dirs.dirs"
chmod 700 "$home/runtime"
ffmpeg -loglevel error -f lavfi -i testsrc=duration=3:size=160x120:rate=10 -f lavfi -i sine=duration=3 \
    -shortest -y "$scratch/clips/a trip.avi" || give_up "ffmpeg could not make the clip"
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
    chown -R nobody: "$home"
else
    # An ordinary user running the tests owns the prefix: it is made read-only instead.
    as_user=()
    chmod -R a-w "$prefix"
fi
before=$(find "$prefix" -printf '%p %m %s %T@\n' | sort)
(cd "$scratch/work" &&
    env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        xvfb-run -a -s "-screen 0 1024x768x24 -ac" \
        "$here/press_start.sh" "$videos" "${as_user[@]}" "$prefix/bin/kavetta" "../clips/a trip.avi") ||
    fail "converting with the installed program (see above)"

outputs=()
[[ -d $videos ]] && mapfile -t outputs < <(find "$videos" -maxdepth 1 -type f ! -name '*.jpg')
if ((${#outputs[@]} != 1)); then
    fail "the videos folder holds ${#outputs[@]} converted files, not one: $(ls -la "$videos" 2>&1)"
else
    streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "${outputs[0]}" | sort | tr '\n' ' ')
    [[ $streams == "audio video " ]] || fail "the output ${outputs[0]} holds the streams '$streams', not audio and video"
fi
settings=$home/config/kavetta/Tolvane.ini
if [[ -f $settings ]]; then
    grep -qxF "C11=$videos" "$settings" || fail "the settings do not keep the videos folder as save folder: $(grep C11 "$settings")"
else
    fail "the settings are not in the user's configuration folder"
fi
after=$(find "$prefix" -printf '%p %m %s %T@\n' | sort)
[[ $before == "$after" ]] || fail "something was written under the prefix: $(diff <(echo "$before") <(echo "$after"))"
[[ -z $(ls -A "$scratch/work") ]] || fail "something was written into the current folder: $(ls -A "$scratch/work")"

# --- The Debian package made from the same rules ---------------------------------------------------
packed=$(cd "$build" && cpack -G DEB -B "$scratch/package" 2>&1) || give_up "cpack failed: $packed"
deb=$(ls "$scratch"/package/kavetta_*_*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == kavetta ]] || fail "the package is named '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "the package version is '$(field Version)', not $version"
for package in libc6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n ffmpeg fonts-ipafont-gothic fonts-wine; do
    [[ ", $(field Depends)," == *", $package"[\ ,]* ]] || fail "$package is not a dependency: $(field Depends)"
done
[[ ", $(field Recommends)," == *", xdg-utils,"* ]] || fail "xdg-utils is not recommended: $(field Recommends)"
description=$(field Description)
[[ $(head -1 <<<"$description") == "video converter for game consoles and portable players" ]] ||
    fail "the description's summary is '$(head -1 <<<"$description")'"
(($(wc -l <<<"$description") > 2)) || fail "the description has no long text"
! grep -q '^ *;' <<<"$description" || fail "lines of the description begin with ';': $description"
[[ $(field Homepage) == "$homepage" ]] || fail "the package's homepage is '$(field Homepage)', not '$homepage'"

contents=$(dpkg-deb -c "$deb")
for entry in 'drwxr-xr-x root/root .* ./usr/lib/kavetta/$' \
             '-rwxr-xr-x root/root .* ./usr/lib/kavetta/Tolvane$' \
             '-rw-r--r-- root/root .* ./usr/lib/kavetta/profile.txt$' \
             '-rw-r--r-- root/root .* ./usr/lib/kavetta/Readme.txt$' \
             '-rw-r--r-- root/root .* ./usr/lib/kavetta/installed$' \
             ' ./usr/bin/kavetta -> ../lib/kavetta/Tolvane$' \
             ' ./usr/share/applications/kavetta.desktop$' \
             ' ./usr/share/icons/hicolor/scalable/apps/kavetta.svg$' \
             ' ./usr/share/icons/hicolor/48x48/apps/kavetta.png$' \
             ' ./usr/share/metainfo/io.github.kavetta.metainfo.xml$' \
             ' ./usr/share/man/man1/kavetta.1.gz$' \
             ' ./usr/share/doc/kavetta/copyright$' \
             ' ./usr/share/doc/kavetta/changelog.gz$'; do
    grep -q -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
if command -v lintian >/dev/null; then
    report=$(lintian --display-info --fail-on none "$deb" 2>&1)
    ! grep -q '^[EW]: ' <<<"$report" || fail "lintian finds faults: $(grep '^[EW]: ' <<<"$report")"
    grep '^[IP]: ' <<<"$report"
fi

((failures == 0)) || exit 1
echo "PASS: installed, converted as an ordinary user, packaged"
