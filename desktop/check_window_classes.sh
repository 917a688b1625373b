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
work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and says which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")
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
