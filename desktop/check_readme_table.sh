#!/usr/bin/env bash
# The README's table of the programs says what each program's CMake call says: its "Shows" cell is
# SHOWS, its "What it demonstrates, and what to try" cell is ABOUT and TRY, and it stands under its
# group's heading. The descriptions the build wrote beside the programs carry those texts.
#   check_readme_table.sh <README.md> <folder of the programs> <program>...
set -uo pipefail
readme=$1
folder=$2
shift 2
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The table's rows as "group<TAB>program<TAB>shows<TAB>what", from the heading down to the first
# line that is no row.
rows=$(awk -F ' [|] ' '
    /^\| Program \| Shows \|/ { inside = 1; next }
    inside && !/^\|/ { exit }
    inside && /^\|---/ { next }
    inside {
        sub(/^\| /, "")
        if ($1 ~ /^\*\*.*\*\*$/) { group = substr($1, 3, length($1) - 4); next }
        print group "\t" $1 "\t" $2 "\t" $3
    }' "$readme")
[ -n "$rows" ] || fail "$readme has no table of the programs"

value() { sed -n "s/^$1=//p" "$2"; }

for program in "$@"; do
    description="$folder/$program.program"
    if [ ! -f "$description" ]; then
        fail "$program has no description at $description"
        continue
    fi
    row=$(printf '%s\n' "$rows" | awk -F '\t' -v name="$program" '$2 == name')
    if [ -z "$row" ]; then
        fail "$program has no row in the README's table"
        continue
    fi
    IFS=$'\t' read -r group _ shows what <<< "$row"
    [ "$group" = "$(value Group "$description")" ] \
        || fail "$program stands under \"$group\" in the README, but its group is \"$(value Group "$description")\""
    [ "$shows" = "$(value Shows "$description")" ] \
        || fail "$program shows \"$shows\" in the README, but SHOWS says \"$(value Shows "$description")\""
    expected="$(value About "$description") $(value Try "$description")"
    [ "$what" = "$expected" ] \
        || fail "$program's README row says \"$what\", but ABOUT and TRY say \"$expected\""
done

# A row of a program that is no more would describe nothing.
while IFS=$'\t' read -r _ program _; do
    [[ " $* " == *" $program "* ]] || fail "the README's table has a row for $program, which is no program of the suite"
done <<< "$rows"

[ "$failures" -eq 0 ] && echo "The README's table describes the $# programs as their CMake calls do"
exit $((failures > 0))
