#!/usr/bin/env bash
# Makes the README's pictures: builds the suite (as ./run.sh does), then starts every program
# offscreen with --snapshot, which draws its window as it opens into docs/screenshots/<Name>.png.
# A test compares the committed pictures with what this makes, so run it after changing a window.
#   scripts/screenshots.sh [build folder]    (build/ unless given)
set -euo pipefail
source "$(dirname "$0")/setup.sh"
build=${1:-$suite_root/build}
suite_install_build
suite_build "$build" -DBUILD_TESTING=OFF
out=$suite_root/docs/screenshots
mkdir -p "$out"
rm -f "$out"/*.png
made=0
for description in "$build"/bin/*.program; do
    program=$(basename "$description" .program)
    # The window at a ratio of 1, as it opens: the runtime holds timers back until the picture is taken.
    env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=offscreen "$build/bin/$program" --snapshot="$out/$program.png" 2> >(grep -v XDG_RUNTIME_DIR >&2)
    made=$((made + 1))
done
echo "Made $made pictures in $out"
