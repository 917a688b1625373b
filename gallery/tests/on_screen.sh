#!/usr/bin/env bash
# Runs a command on an X server of its own with a screen of the size given, under the openbox window
# manager, which frames and places the windows and keeps a panel's room free at the screen's foot, as
# a desktop does. Usage: on_screen.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]; gives the command's status.
set -u
size=$1
shift
folder=$(mktemp -d)
server=
finish() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$folder"
}
trap finish EXIT

# Xvfb picks a free display itself and writes its number once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" 3>"$folder/display" 2>/dev/null &
server=$!
for _ in $(seq 300); do
    grep -q . "$folder/display" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=:$(head -n 1 "$folder/display")
export DISPLAY

cat >"$folder/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
OPENBOX_CONFIG=$folder/rc.xml "$(dirname "$0")/../../bench/under_openbox.sh" "$@"
