#!/usr/bin/env bash
# Installs what is missing, builds the suite and opens its gallery, or the one program named.
#   ./run.sh                      the gallery
#   ./run.sh Glintor              one program
#   ./run.sh Glintor --help       one program, with further arguments passed on to it
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
suite_install_build
# Only what it runs: the programs and the gallery, without the tests and benchmarks.
suite_build "$suite_root/build" -DBUILD_TESTING=OFF
bin=$suite_root/build/bin
program=gallery
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
    program=$1
    shift
fi
# A program of the suite has its description beside it; tests, benchmarks and tools have none.
if [ "$program" != gallery ] && [ ! -f "$bin/$program.program" ]; then
    echo "No program named $program; the programs are:" >&2
    find "$bin" -maxdepth 1 -name '*.program' -printf '%f\n' | sed 's/\.program$//' | sort | paste -sd ' ' >&2
    exit 1
fi
exec "$bin/$program" "$@"
