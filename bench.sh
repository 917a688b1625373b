#!/usr/bin/env bash
# Installs what is missing, builds the suite for speed and runs its benchmarks against plain Qt:
# the runtime's figures on Qt's offscreen platform, then on a real X server (Xvfb), bare and under
# the openbox window manager.
# Arguments go to each benchmark: --rounds=N (rounds per figure), --only=TEXT (figures whose name
# contains TEXT; not a full run, so it ends with status 3).
set -uo pipefail
source "$(dirname "$0")/scripts/setup.sh"
suite_install_build || exit 1
suite_install xvfb openbox x11-utils || exit 1
suite_build "$suite_root/build-bench" -DCMAKE_BUILD_TYPE=Release || exit 1
bin=$suite_root/build-bench/bin
status=0

# Runs one benchmark; the run ends with the first status that is not 0.
run() {
    "$@"
    local result=$?
    [ "$status" -eq 0 ] && status=$result
    return 0
}

echo "== The runtime against plain Qt, offscreen =="
QT_QPA_PLATFORM=offscreen run "$bin/runtime_bench" "$@"

echo "== The runtime against plain Qt, under Xvfb =="
QT_QPA_PLATFORM=xcb run "$suite_root/scripts/own_display.sh" 1280x1024 "$bin/paced_bench" "$@"

echo "== The runtime against plain Qt, under openbox in Xvfb =="
QT_QPA_PLATFORM=xcb run "$suite_root/scripts/own_display.sh" --window-manager 1280x1024 "$bin/paced_bench" "$@"

echo "== Start-up and memory of every program against a bare window, offscreen =="
QT_QPA_PLATFORM=offscreen run "$bin/startup_bench" "$@"

echo "== Start-up and memory of every program against a bare window, under Xvfb =="
QT_QPA_PLATFORM=xcb run "$suite_root/scripts/own_display.sh" 1280x1024 "$bin/startup_bench" "$@"

echo "== Lullwheel at rest, offscreen =="
QT_QPA_PLATFORM=offscreen run "$bin/rest_bench" "$@"

echo "== Lullwheel at rest, under Xvfb =="
QT_QPA_PLATFORM=xcb run "$suite_root/scripts/own_display.sh" 1280x1024 "$bin/rest_bench" "$@"

exit "$status"
