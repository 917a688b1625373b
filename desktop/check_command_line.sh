#!/usr/bin/env bash
# The command line of every program and of the gallery, as a user meets it: --help and --version
# answer without opening a window, an unknown option shows the usage on standard error and ends with
# status 2, and without a display the program says so in one line, with the way to run it
# headless, and ends with a nonzero status instead of an abort.
#   check_command_line.sh <folder of the programs> <program>...
set -uo pipefail
folder=$1
shift
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in "$@" gallery; do
    binary="$folder/$program"
    # No display of any kind, so that nothing here could open a window.
    run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" "$@" > "$work/out" 2> "$work/err"; }

    run --help
    status=$?
    [ "$status" -eq 0 ] || fail "$program --help ends with status $status"
    head -n 1 "$work/out" | grep -q "^$program: ." || fail "$program --help does not begin with its name and what it shows: $(head -n 1 "$work/out")"
    grep -q -- "--version" "$work/out" || fail "$program --help does not list --version"
    grep -q "QT_QPA_PLATFORM=offscreen" "$work/out" || fail "$program --help does not say how to run headless"
    [ -s "$work/err" ] && fail "$program --help wrote to standard error: $(cat "$work/err")"

    # An option that is neither the program's nor Qt's: the usage on standard error, and status 2.
    for unknown in --frobnicate -x --snapshot-file=a.png; do
        run "$unknown"
        status=$?
        [ "$status" -eq 2 ] || fail "$program $unknown ends with status $status, not 2"
        head -n 1 "$work/err" | grep -q -x -- "$program: unknown option $unknown" || fail "$program $unknown says: $(head -n 1 "$work/err")"
        grep -q "^Usage: $program " "$work/err" || fail "$program $unknown does not show the usage on standard error"
        [ -s "$work/out" ] && fail "$program $unknown wrote to standard output: $(cat "$work/out")"
    done
    # Qt's own options are Qt's: without a display the program still says so, not "unknown option".
    run -style Fusion --reverse
    grep -q "no display" "$work/err" || fail "$program takes Qt's options for unknown ones: $(cat "$work/err")"

    run --version
    status=$?
    [ "$status" -eq 0 ] || fail "$program --version ends with status $status"
    grep -q -x "$program (Forms Suite) [0-9][0-9.]*" "$work/out" || fail "$program --version says: $(cat "$work/out")"

    run
    status=$?
    [ "$status" -ne 0 ] || fail "$program without a display ends with status 0"
    [ "$status" -lt 128 ] || fail "$program without a display was killed by signal $((status - 128))"
    [ "$(wc -l < "$work/err")" -eq 1 ] || fail "$program without a display wrote $(wc -l < "$work/err") lines: $(cat "$work/err")"
    grep -q "^$program: .*no display.*QT_QPA_PLATFORM=offscreen" "$work/err" || fail "$program without a display says: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "$program without a display wrote to standard output: $(cat "$work/out")"

    # A display that is named but not there.
    DISPLAY=:0.99 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" > "$work/out" 2> "$work/err"
    status=$?
    [ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "$program with a missing display ends with status $status"
    [ "$(wc -l < "$work/err")" -eq 1 ] && grep -q "^$program: .*:0.99 cannot be opened.*QT_QPA_PLATFORM=offscreen" "$work/err" \
        || fail "$program with a missing display says: $(cat "$work/err")"
done

# Installed, the gallery opens as forms-suite, and says so.
ln -s "$folder/gallery" "$work/forms-suite"
"$work/forms-suite" --help > "$work/out" 2>&1
head -n 1 "$work/out" | grep -q "^forms-suite: " || fail "forms-suite --help says: $(head -n 1 "$work/out")"
grep -q "^Usage: forms-suite " "$work/out" || fail "forms-suite --help gives the usage of another name"

[ "$failures" -eq 0 ] && echo "The command line of $# programs and the gallery answers as it should"
exit $((failures > 0))
