#!/usr/bin/env bash
# Runs a command on the X server that xvfb-run started, under the openbox window manager, as users
# run the programs: the window manager places, frames and maps the windows. Gives the command's status.
# OPENBOX_CONFIG may name a configuration of openbox's own to use.
openbox --sm-disable ${OPENBOX_CONFIG:+--config-file "$OPENBOX_CONFIG"} >/dev/null 2>&1 &
manager=$!
# Openbox has taken the screen once it says which area it leaves for windows.
for _ in $(seq 50); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q "=" && break
    sleep 0.1
done
"$@"
status=$?
kill "$manager"
wait "$manager" 2>/dev/null
exit "$status"
