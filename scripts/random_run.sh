#!/usr/bin/env bash
# A random user on a real X server: every program in turn under Xvfb with openbox, each run sent a
# random series of real input events through xdotool (clicks, double-clicks, drags, the wheel, keys,
# Tab, Alt and access keys, menus, typing, resizes, moves, the title bar's boxes, the close box),
# then ended as a user ends it. Each run is a child with a deadline: a run that does not end is a
# hang, and its stacks are kept (where gdb is installed). Counts runs, events, exit statuses, signals, sanitizer reports,
# hangs and peak memory. Long; not part of ./test.sh.
#
#   scripts/random_run.sh --bin=build-sanitize/bin --minutes=30 --jobs=4 [--seed=1] [--out=DIR] [Name...]
#
# Run it with nice on a shared machine. The sanitizers' options are test.sh's. Status 0 when every
# run ended with status 0, without a signal, a sanitizer report or a hang; 1 otherwise.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build-sanitize/bin" minutes=30 jobs=4 seed=1 out=""
programs=()
for arg in "$@"; do
    case "$arg" in
    --bin=*) bin=$(cd "${arg#--bin=}" && pwd) || exit 2 ;;
    --minutes=*) minutes=${arg#--minutes=} ;;
    --jobs=*) jobs=${arg#--jobs=} ;;
    --seed=*) seed=${arg#--seed=} ;;
    --out=*) out=${arg#--out=} ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
    *) programs+=("$arg") ;;
    esac
done
[[ "$minutes" =~ ^[0-9]+$ && "$jobs" =~ ^[1-9][0-9]*$ && "$seed" =~ ^[0-9]+$ ]] ||
    { echo "random_run: --minutes, --jobs and --seed take whole numbers" >&2; exit 2; }
for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" > /dev/null || { echo "random_run: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
if [ ${#programs[@]} -eq 0 ]; then
    for description in "$bin"/*.program; do programs+=("$(basename "$description" .program)"); done
fi
[ ${#programs[@]} -gt 0 ] || { echo "random_run: no programs in $bin" >&2; exit 2; }
[ -n "$out" ] || out=$(mktemp -d "${TMPDIR:-/tmp}/random-run.XXXXXX")
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/testing/system-leaks.supp:print_suppressions=0"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$out/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
stop_at=$((SECONDS + minutes * 60)) running=""
source "$root/scripts/own_display.sh"
sanitizer_line='^==[0-9]+==ERROR|^SUMMARY: [A-Za-z]+Sanitizer|runtime error:'

# One xdotool call that never holds the run up.
xdo() { timeout 5 xdotool "$@" > /dev/null 2>&1; }
pick() { echo $((RANDOM % $1)); }

# The program's windows, newest last: the visible ones, else any (a minimised window comes back).
windows_of() {
    local found
    found=$(timeout 5 xdotool search --onlyvisible --pid "$1" 2> /dev/null)
    [ -n "$found" ] || found=$(timeout 5 xdotool search --pid "$1" 2> /dev/null)
    echo "$found"
}
# Sets x y w h to the window's client area on the screen.
geometry_of() {
    local info
    info=$(timeout 5 xwininfo -id "$1" 2> /dev/null) || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
    w=$(sed -n 's/^ *Width: *//p' <<< "$info")
    h=$(sed -n 's/^ *Height: *//p' <<< "$info")
    [ -n "$x" ] && [ -n "$w" ] && [ "$w" -gt 0 ] && [ "$h" -gt 0 ]
}
# Running, not only waiting to be reaped.
alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2> /dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}
peak_of() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status" 2> /dev/null; }

keys=(Tab shift+Tab Return space Escape Up Down Left Right Home End Prior Next Delete BackSpace
    F1 F2 F10 Insert ctrl+c ctrl+v ctrl+x ctrl+a ctrl+z shift+Right shift+End Menu 1 0 minus period)
letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
texts=("" 0 1 42 -7 3.5 1e308 -1e-308 99999999999999999999 "12 34" abc "Hello, world" "é ü ß €" "&&"
    "' OR 1=1" "%s%n" "\\" "  " "1,5" "0x1F" "&H7FFF" "2147483648" "-32769" "NaN" "inf")

# One random event to the program whose windows are $wins; sets $event to its name.
random_event() {
    local all target x y w h r
    mapfile -t all <<< "$1"
    target=${all[$(pick ${#all[@]})]}
    [ "$(pick 3)" -eq 0 ] && target=${all[-1]}
    geometry_of "$target" || { event=none; return; }
    xdo windowactivate "$target"
    r=$(pick 100)
    local px=$((x + $(pick "$w"))) py=$((y + $(pick "$h")))
    if [ "$r" -lt 18 ]; then
        local buttons=(1 1 1 1 2 3)
        event=click; xdo mousemove "$px" "$py" click "${buttons[$(pick 6)]}"
        [ "$(pick 4)" -eq 0 ] && { event=double-click; xdo click --repeat 2 --delay 40 1; }
    elif [ "$r" -lt 25 ]; then
        event=drag
        xdo mousemove "$px" "$py" mousedown 1
        xdo mousemove $((x + $(pick "$w"))) $((y + $(pick "$h")))
        xdo mousemove $((x + $(pick $((w + 200))) - 100)) $((y + $(pick $((h + 200))) - 100)) mouseup 1
    elif [ "$r" -lt 30 ]; then
        event=wheel
        xdo mousemove "$px" "$py" click --repeat $((1 + $(pick 5))) $((4 + $(pick 2)))
    elif [ "$r" -lt 48 ]; then
        event=key; xdo key "${keys[$(pick ${#keys[@]})]}"
    elif [ "$r" -lt 56 ]; then
        event=alt-key; xdo key "alt+${letters[$(pick 26)]}"
        [ "$(pick 2)" -eq 0 ] && xdo key "${keys[$(pick 9)]}"
    elif [ "$r" -lt 62 ]; then
        event=tab; xdo key --repeat $((1 + $(pick 6))) Tab
    elif [ "$r" -lt 72 ]; then
        event=typing
        [ "$(pick 2)" -eq 0 ] && xdo mousemove "$px" "$py" click 1
        xdo type --delay 8 "${texts[$(pick ${#texts[@]})]}"
        [ "$(pick 3)" -eq 0 ] && xdo key Return
    elif [ "$r" -lt 78 ]; then
        event=resize
        local sizes=(0 1 $((1 + $(pick 200))) $((1 + $(pick 1200))) $((1 + $(pick 3000))))
        xdo windowsize "$target" "${sizes[$(pick 5)]}" "${sizes[$(pick 5)]}"
    elif [ "$r" -lt 82 ]; then
        event=move; xdo windowmove "$target" $(($(pick 1600) - 300)) $(($(pick 1300) - 300))
    elif [ "$r" -lt 88 ]; then
        # The title bar: its boxes (close, maximise, minimise from the right; the window menu at
        # the left) and a double click on the title, as openbox draws them.
        local boxes=($((x + w - 12)) $((x + w - 28)) $((x + w - 44)) $((x + 8)) $((x + w / 2)))
        local which=$((1 + $(pick 4)))
        event=title-bar; xdo mousemove "${boxes[$which]}" $((y - 10)) click 1
        [ "$which" -eq 4 ] && xdo click 1
        [ "$which" -eq 3 ] && xdo key Escape
    elif [ "$r" -lt 89 ]; then
        event=close-box; xdo mousemove $((x + w - 12)) $((y - 10)) click 1
    elif [ "$r" -lt 90 ]; then
        event=alt-F4; xdo key alt+F4
    else
        event=answer; xdo key "$(printf '%s\n' Return Escape space y n Tab | shuf -n 1)"
    fi
}

# Ends the program as a user does: the close box and Alt+F4 on its window, and any box that
# opens answered. False when it has not ended within the deadline.
end_run() {
    local pid=$1 round=0 wins all target x y w h hidden
    local answers=(Return alt+y y Escape space alt+o alt+F4)
    local deadline=$((SECONDS + 40))
    while alive "$pid"; do
        [ $SECONDS -lt $deadline ] || return 1
        wins=$(windows_of "$pid")
        all=()
        [ -z "$wins" ] || mapfile -t all <<< "$wins"
        if [ ${#all[@]} -le 1 ] && [ $round -ge 4 ]; then
            # A minimised window, a modal form say, comes back as a user brings it back.
            for hidden in $(timeout 5 xdotool search --pid "$pid" 2> /dev/null); do
                timeout 5 xprop -id "$hidden" WM_STATE 2> /dev/null | grep -q Iconic && xdo windowactivate "$hidden"
            done
        fi
        if [ ${#all[@]} -gt 1 ]; then
            target=${all[-1]}
            xdo windowactivate --sync "$target"
            xdo key "${answers[$((round % ${#answers[@]}))]}"
        elif [ ${#all[@]} -eq 1 ]; then
            target=${all[0]}
            xdo windowactivate --sync "$target"
            if [ $((round % 2)) -eq 0 ] && geometry_of "$target"; then
                xdo mousemove $((x + w - 12)) $((y - 10)) click 1
            else
                xdo key alt+F4
            fi
        fi
        round=$((round + 1))
        sleep 0.4
    done
    return 0
}

# One run of one program; appends a line to $out/runs.tsv.
run_one() {
    local name=$1 run_seed=$2 tag="$1-$2" pid wins events=0 ended=events status peak=0 now event=none
    RANDOM=$run_seed
    local budget=$((20 + $(pick 60)))
    (cd "$bin" && exec "./$name") > "$out/$tag.out" 2> "$out/$tag.err" &
    pid=$!
    running=$pid
    local deadline=$((SECONDS + 30))
    wins=""
    while [ -z "$wins" ] && alive "$pid" && [ $SECONDS -lt $deadline ]; do
        sleep 0.2
        wins=$(timeout 5 xdotool search --onlyvisible --pid "$pid" 2> /dev/null)
    done
    if [ -z "$wins" ] && alive "$pid"; then ended=no-window; fi
    while [ "$ended" = events ] && [ $events -lt "$budget" ]; do
        alive "$pid" || break
        wins=$(windows_of "$pid")
        [ -n "$wins" ] || { sleep 0.2; wins=$(windows_of "$pid"); }
        [ -n "$wins" ] || break
        random_event "$wins"
        events=$((events + 1))
        echo "$events $event" >> "$out/$tag.events"
        now=$(peak_of "$pid")
        [ -n "$now" ] && [ "$now" -gt "$peak" ] && peak=$now
        sleep "0.0$(pick 10)"
    done
    if [ "$ended" = events ] && alive "$pid"; then
        sleep 0.3
        if alive "$pid"; then
            now=$(peak_of "$pid")
            [ -n "$now" ] && [ "$now" -gt "$peak" ] && peak=$now
            ended=closed
            end_run "$pid" || ended=hang
        fi
    fi
    if [ "$ended" = hang ] || [ "$ended" = no-window ]; then
        if command -v gdb > /dev/null; then
            timeout 60 gdb -p "$pid" -batch -ex "thread apply all bt" > "$out/$tag.stacks" 2>&1
        fi
        kill -KILL "$pid" 2> /dev/null
    fi
    wait "$pid"
    status=$?
    running=""
    local reports
    reports=$(grep -c -E "$sanitizer_line" "$out/$tag.err")
    [ "$ended" = events ] && ended="by $event"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$run_seed" "$events" "$ended" "$status" "$peak" "$reports" \
        >> "$out/runs.tsv"
    # Only what shows a fault is kept.
    if [ "$status" -eq 0 ] && [ "$reports" -eq 0 ] && [ "$ended" != hang ] && [ "$ended" != no-window ]; then
        rm -f "$out/$tag.events" "$out/$tag.stacks"
        [ -s "$out/$tag.err" ] || rm -f "$out/$tag.err"
    fi
    [ -s "$out/$tag.out" ] || rm -f "$out/$tag.out"
}

# One X server with its window manager, running programs in turn until the time is up.
slot() {
    local index=$1 count=0
    trap 'kill -KILL $running 2> /dev/null; own_display_end' EXIT
    trap 'exit 1' INT TERM
    own_display 1280x1024 && own_window_manager || exit 1
    while [ $SECONDS -lt $stop_at ]; do
        local n=$((index + count * jobs))
        run_one "${programs[$((n % ${#programs[@]}))]}" $((seed * 100000 + n))
        count=$((count + 1))
    done
}

: > "$out/runs.tsv"
slots=()
for ((i = 0; i < jobs; i++)); do
    slot "$i" &
    slots+=($!)
done
trap 'kill "${slots[@]}" 2> /dev/null' INT TERM
wait "${slots[@]}"

# The counts.
awk -F'\t' '
    { runs++; events += $3; ended[$4]++; status[$5]++; reports += $7
      if ($5 > 128) signals++
      if ($6 > peak[$1]) peak[$1] = $6; count[$1]++ }
    END {
        printf "runs %d, events %d, sanitizer reports %d, signals %d\n", runs, events, reports, signals + 0
        for (e in ended) printf "  ended %s: %d\n", e, ended[e]
        for (s in status) printf "  exit status %s: %d\n", s, status[s]
        for (p in peak) printf "  %-10s %4d runs, peak %6.1f MB\n", p, count[p], peak[p] / 1024
    }' "$out/runs.tsv" | sort
echo "runs and what a faulty run left: $out"
awk -F'\t' '$5 != 0 || $7 != 0 || $4 == "hang" || $4 == "no-window" { bad = 1 } END { exit bad }' "$out/runs.tsv"
