#!/usr/bin/env bash
# Runs a command on an X server of its own with a screen of the size given, under the openbox window
# manager, which frames and places the windows and keeps a panel's room free at the screen's foot, as
# a desktop does. Usage: on_screen.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]; gives the command's status.
set -u
size=$1
shift
source "$(dirname "$0")/../../scripts/own_display.sh"
trap own_display_end EXIT
own_display "$size" || exit 1
cat >"$own_display_folder/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
own_window_manager "$own_display_folder/rc.xml" || exit 1
"$@"
