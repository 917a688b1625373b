#!/usr/bin/env bash
# Makes the Debian package from the build, as the package target does, and checks it: its name and
# fields, with the dependencies dpkg-shlibdeps read from the libraries the programs link; its
# contents (every program and the gallery, the library, the headers, the CMake package, the desktop
# entries, menu and icons, Fetchly's picture beside Fetchly, the copyright, changelog and manual
# page); the suite unpacked into a throwaway root, whose programs run there on its own libforms;
# and lintian's verdict, which must hold no error.
#   check_package.sh <work folder> <build> <source folder> <version> <program>...
# Ends with 77 (skipped) only when lintian is missing, after every other check has passed.
set -uo pipefail
work=$1 build=$2 source=$3 version=$4
shift 4
programs=("$@")
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
rm -rf "$work"
mkdir -p "$work"

cpack --config "$build/CPackConfig.cmake" -B "$work/made" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; exit 1; }
architecture=$(dpkg --print-architecture)
deb="$work/made/forms-suite_${version}_${architecture}.deb"
[ -f "$deb" ] || { ls "$work/made"; fail "no package named $(basename "$deb")"; exit 1; }
echo "Made $(basename "$deb"): $(du -k "$deb" | cut -f1) KB, installing $(dpkg-deb --field "$deb" Installed-Size) KB"

# The fields, and the dependencies read from the libraries the programs link.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = forms-suite ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is $(field Architecture)"
depends=$(field Depends)
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<< "$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -q -x -F "$needed" <<< "$depended" || fail "Depends does not name $needed: $depends"
done
grep -q -x -F forms-suite <<< "$depended" && fail "the package depends on itself: $depends"

# The contents, as dpkg lists them: all of it root's.
dpkg-deb --contents "$deb" > "$work/contents" || fail "dpkg-deb --contents"
owners=$(awk '{ print $2 }' "$work/contents" | sort -u)
[ "$owners" = root/root ] || fail "files not root's: $owners"
sed 's/ -> .*//' "$work/contents" | awk '{ print $NF }' | sed 's|^\./|/|; s|/$||' > "$work/paths"
has() { grep -q -x -F "$1" "$work/paths" || fail "the package holds no $1"; }
folder=/usr/libexec/forms-suite
library=$(grep -E '^/usr/lib/([^/]+/)?libforms\.so\.[0-9]+$' "$work/paths" | head -n 1)
[ -n "$library" ] || fail "the package holds no libforms.so.<soname>"
libdir=$(dirname "${library:-/usr/lib/x}")
for program in "${programs[@]}" gallery; do
    has "$folder/$program"
    [ "$program" = gallery ] || has "$folder/$program.program"
    has "/usr/share/applications/forms-suite-${program,,}.desktop"
done
for program in "${programs[@]}"; do
    while IFS= read -r file; do
        has "/usr/share/forms-suite/source/$program/$(basename "$file")"
    done < <(sed -n 's/^Source=//p' "$build/bin/$program.program")
done
has "$folder/BMP/Pole.BMP"
has /usr/bin/forms-suite
has "$libdir/libforms.so"
has "$libdir/libforms_testing.a"
has "$libdir/pkgconfig/forms.pc"
for file in FormsConfig.cmake FormsConfigVersion.cmake FormsTargets.cmake FormsProgram.cmake FormsDesktop.cmake; do
    has "$libdir/cmake/Forms/$file"
done
for header in "$source"/runtime/include/forms/*.h "$source"/testing/include/forms/*.h; do
    has "/usr/include/forms/$(basename "$header")"
done
for size in 16 22 24 32 48 64 128 256; do
    for icon in program gallery scrawlo clickrim; do has "/usr/share/icons/hicolor/${size}x${size}/apps/forms-suite-$icon.png"; done
done
has /usr/share/icons/hicolor/scalable/apps/forms-suite-program.svg
has /usr/share/icons/hicolor/scalable/apps/forms-suite-gallery.svg
has /etc/xdg/menus/applications-merged/forms-suite.menu
has /usr/share/desktop-directories/forms-suite-programs.directory
has /usr/share/doc/forms-suite/copyright
has /usr/share/doc/forms-suite/changelog.gz
has /usr/share/man/man1/forms-suite.1.gz

# The control files: the menu file is the administrator's to change, the library is known by its
# soname to packages built on it, and installing it runs ldconfig.
dpkg-deb --control "$deb" "$work/control" || fail "dpkg-deb --control"
grep -q -x -F /etc/xdg/menus/applications-merged/forms-suite.menu "$work/control/conffiles" 2>/dev/null ||
    fail "the menu file is not a conffile"
grep -q -E "^libforms [0-9]+ forms-suite" "$work/control/shlibs" 2>/dev/null || fail "no shlibs for libforms"
grep -q -x "activate-noawait ldconfig" "$work/control/triggers" 2>/dev/null || fail "no ldconfig trigger"

# Unpacked into a throwaway root: the entries name the programs where the package puts them, and a
# program runs from there on the root's own libforms, stripped of what only a debugger reads.
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
for entry in "$root"/usr/share/applications/forms-suite-*.desktop; do
    exec=$(sed -n 's/^Exec=//p' "$entry")
    [[ $exec == \""$folder"/* ]] || fail "$(basename "$entry"): Exec is $exec"
done
zcat "$root/usr/share/doc/forms-suite/changelog.gz" > "$work/changelog" || fail "the changelog is not gzipped"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>/dev/null)" = "$version" ] ||
    fail "the changelog's latest entry is not $version"
glintor="$root$folder/Glintor"
found=$(ldd "$glintor" | sed -n 's/.*libforms\.so.* => \(.*\) (0x.*/\1/p')
[[ $found == "$root"/* ]] || fail "Glintor in the throwaway root finds libforms at $found, not in the root"
QT_QPA_PLATFORM=offscreen "$glintor" --snapshot="$work/Glintor.png" > "$work/run.log" 2>&1 ||
    { cat "$work/run.log"; fail "Glintor did not run from the throwaway root"; }
[ -s "$work/Glintor.png" ] || fail "Glintor drew no window from the throwaway root"
"$root$folder/gallery" --version > "$work/run.log" 2>&1 || fail "the gallery did not run: $(cat "$work/run.log")"
for binary in "$glintor" "$root$folder/gallery" "$root$library"; do
    readelf -S "$binary" | grep -q '\.debug_info' && fail "$binary is not stripped"
done

[ "$failures" -eq 0 ] || exit 1

if ! command -v lintian > /dev/null; then
    echo "SKIPPED: lintian is missing, so lintian's verdict on the package is not checked (./test.sh installs it)"
    exit 77
fi
lintian --fail-on error --display-level ">=warning" --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1
verdict=$?
cat "$work/lintian.log"
[ "$verdict" -eq 0 ] || fail "lintian reports errors"
[ "$failures" -eq 0 ] && echo "The package holds the suite, runs from a throwaway root, and lintian reports no error"
exit $((failures > 0))
