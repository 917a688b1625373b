#!/usr/bin/env bash
# Runs a command on the X server that xvfb-run started, under the openbox window manager, as users
# run the programs: the window manager places, frames and maps the windows. Gives the command's status.
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# Openbox owns the screen's manager selection once it has started.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
"$@"
status=$?
kill "$manager"
wait "$manager" 2>/dev/null
exit "$status"
