#!/usr/bin/env bash
# Starts every installed program and the gallery as its desktop entry says, on an X server of its
# own, and reads the class of the window it shows: the entry's StartupWMClass must name it, or a
# dock cannot tell which entry a window belongs to.
#   check_window_classes.sh <install prefix>
set -uo pipefail
prefix=$1
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
source "$(dirname "$0")/../scripts/own_display.sh"
work=$(mktemp -d)
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
    own_display_end
    rm -rf "$work"
}
trap cleanup EXIT

own_display 1280x1024 || { echo "FAILED: no X server of its own"; exit 1; }
export QT_QPA_PLATFORM=xcb

# The class of the shown window of the process: the second string of its WM_CLASS.
window_class() {
    local pid=$1 id
    for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" || continue
        [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')" = "$pid" ] || continue
        xprop -id "$id" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'
        return
    done
}

entries=("$prefix"/share/applications/forms-suite-*.desktop)
[ -f "${entries[0]}" ] || { echo "FAILED: no desktop entries in $prefix"; exit 1; }
for entry in "${entries[@]}"; do
    id=$(basename "$entry" .desktop)
    exec=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
    exec=${exec#\"} exec=${exec%\"}
    expected=$(sed -n 's/^StartupWMClass=//p' "$entry" | head -n 1)
    "$exec" > "$work/$id.log" 2>&1 &
    program=$!
    shown=""
    # Until the window is shown, or the program ends without one; a sanitizer build is slow to start.
    for _ in $(seq 600); do
        shown=$(window_class "$program")
        [ -n "$shown" ] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
    program=""
    if [ -z "$shown" ]; then
        cat "$work/$id.log"
        fail "$id: $exec showed no window"
    elif [ "$shown" != "$expected" ]; then
        fail "$id: the window's class is $shown, but StartupWMClass says ${expected:-nothing}"
    else
        echo "$id: $shown"
    fi
done
[ "$failures" -eq 0 ] && echo "Every entry's StartupWMClass is the class of its program's window (${#entries[@]} entries)"
exit $((failures > 0))
