#!/usr/bin/env bash
# An X server of one's own, for tests and benchmarks on a machine that others share.
#
# Run:    own_display.sh [--window-manager[=CONFIG]] WIDTHxHEIGHT COMMAND [ARGUMENT...]
#         runs the command on a server of its own with a screen of that size, under openbox when
#         asked (with openbox's configuration file CONFIG when given), and gives the command's status.
# Source: own_display WIDTHxHEIGHT starts the server and exports DISPLAY; own_window_manager [CONFIG]
#         starts openbox on it and returns once openbox manages the screen; own_display_end ends
#         both. Each says what went wrong on standard error and returns non-zero when one cannot start.
#
# The server picks a free display itself: this machine's Xvfb writes no lock file, so a number
# chosen by looking for lock files may be another's. It never resets: by default an X server resets
# when its last client leaves, and drops a client that is connecting at that moment, so a program
# or window manager starting while a short-lived xprop or xwininfo ends would lose its connection.

# How long a server or window manager may take to start on a loaded machine before it is given up.
own_display_patience=60

own_display() {
    own_display_folder=$(mktemp -d) || return 1
    mkfifo "$own_display_folder/display" || return 1
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${1}x24" \
        3>"$own_display_folder/display" 2>"$own_display_folder/xvfb.log" &
    own_display_server=$!
    # The server writes its display's number once it takes connections; the pipe ends empty if it
    # ends first.
    local number=
    read -r -t "$own_display_patience" number <"$own_display_folder/display"
    if [ -z "$number" ]; then
        echo "Xvfb did not start:" >&2
        cat "$own_display_folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=:$number
}

# The window that a window manager names on the root as its own, when that window names itself too,
# as the desktops' window manager standard has it; nothing before a manager has taken the screen.
own_display_check_window() {
    xprop "$@" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p'
}

own_display_managed() {
    local check
    check=$(own_display_check_window -root)
    [ -n "$check" ] && [ "$(own_display_check_window -id "$check")" = "$check" ] &&
        xprop -root -notype _NET_WORKAREA 2>/dev/null | grep -q '='
}

own_window_manager() {
    openbox --sm-disable ${1:+--config-file "$1"} >"$own_display_folder/openbox.log" 2>&1 &
    own_display_manager=$!
    # Managed once it has taken the screen and said which area it leaves for windows, which a
    # program reads as it starts.
    local deadline=$((SECONDS + own_display_patience))
    until own_display_managed; do
        if ! kill -0 "$own_display_manager" 2>/dev/null; then
            echo "openbox ended before it managed the screen:" >&2
            cat "$own_display_folder/openbox.log" >&2
            return 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "openbox did not manage the screen within $own_display_patience s" >&2
            return 1
        fi
        sleep 0.05
    done
}

own_display_end() {
    local process
    for process in ${own_display_manager:-} ${own_display_server:-}; do
        kill "$process" 2>/dev/null
        wait "$process" 2>/dev/null
    done
    [ -n "${own_display_folder:-}" ] && rm -rf "$own_display_folder"
    own_display_manager= own_display_server= own_display_folder=
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    manager=false config=
    case ${1:-} in
    --window-manager) manager=true && shift ;;
    --window-manager=*) manager=true config=${1#*=} && shift ;;
    esac
    if [ $# -lt 2 ]; then
        echo "usage: $0 [--window-manager[=CONFIG]] WIDTHxHEIGHT COMMAND [ARGUMENT...]" >&2
        exit 2
    fi
    size=$1
    shift
    trap own_display_end EXIT
    own_display "$size" || exit 1
    if $manager; then own_window_manager "$config" || exit 1; fi
    "$@"
fi
