#!/usr/bin/env bash
# A program of one's own, built against the installed suite as the README's "Your own program"
# says: the README's Tapcount (kept beside this script, and held to the README's text here) copied
# to a folder outside the tree, configured with only CMAKE_PREFIX_PATH, built, its tests run, and
# its window drawn with --snapshot into the picture the test after this one looks at; then installed
# into a prefix of its own, with its entry and icon.
#   check_own_program.sh <install prefix> <fixture folder> <README.md> <picture to write>
set -uo pipefail
prefix=$1 fixture=$2 readme=$3 picture=$4
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The fixture is the README's text: each file of Tapcount as the README shows it.
for file in Form1.h Form1.cpp CMakeLists.txt tapcount_test.cpp; do
    shown=$(awk -v name="\`programs/Tapcount/$file\`" '
        index($0, name) == 1 { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$readme")
    [ "$shown" = "$(cat "$fixture/Tapcount/$file")" ] || fail "the README's Tapcount/$file is not the one built here"
done
shown=$(awk 'index($0, "`own/CMakeLists.txt`") == 1 { found = 1; next }
             found && /^```/ { if (inside) exit; inside = 1; next }
             inside { print }' "$readme")
[ "$shown" = "$(cat "$fixture/CMakeLists.txt")" ] || fail "the README's own/CMakeLists.txt is not the one built here"

# Outside the tree, where nothing of the suite's sources can be found.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
own="$work/own"
cp -r "$fixture" "$own"

export QT_QPA_PLATFORM=offscreen
mkdir -p "$(dirname "$picture")"
rm -f "$picture"
run() {
    "$@" > "$work/log" 2>&1 || { cat "$work/log"; fail "$*"; return 1; }
}
run cmake -S "$own" -B "$own/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" &&
    run cmake --build "$own/build" &&
    run ctest --test-dir "$own/build" --output-on-failure &&
    run "$own/build/bin/Tapcount" --snapshot="$picture"
if [ -f "$own/build/bin/Tapcount" ]; then
    grep -q "^$prefix/" <(ldd "$own/build/bin/Tapcount" | sed -n 's/.*libforms\.so.* => \(.*\) (0x.*/\1/p') ||
        fail "Tapcount does not run on the installed runtime: $(ldd "$own/build/bin/Tapcount" | grep libforms)"
    grep -q "^Name=Tapcount$" "$own/build/bin/Tapcount.program" || fail "Tapcount has no description beside it"
fi
grep -q "Tapcount.CountsTenTapsThenTheButtonGoesGrey" <(ctest --test-dir "$own/build" -N 2>/dev/null) ||
    fail "the tests of Tapcount were not found"

# Installed on its own, it brings its entry and its icon, at every size, under its own name.
own_prefix="$work/own prefix"
if run cmake --install "$own/build" --prefix "$own_prefix"; then
    entry="$own_prefix/share/applications/forms-suite-tapcount.desktop"
    icon=$(sed -n 's/^Icon=//p' "$entry" 2>/dev/null)
    [ "$icon" = forms-suite-tapcount ] || fail "Tapcount's entry names the icon ${icon:-none}, not its own"
    for size in 16 22 24 32 48 64 128 256; do
        [ -f "$own_prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "Tapcount's icon is not installed at $size pixels"
    done
    [ -f "$own_prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Tapcount's scalable icon is not installed"
fi

[ "$failures" -eq 0 ] && echo "Tapcount built outside the tree against $prefix, passed its tests and drew $picture"
exit $((failures > 0))
