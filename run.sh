#!/usr/bin/env bash
# Installs what is missing, builds the suite and opens its gallery, or the one program named.
#   ./run.sh            the gallery
#   ./run.sh Glintor    one program
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
suite_install_build
suite_build "$suite_root/build"
program=${1:-gallery}
if [ ! -x "$suite_root/build/bin/$program" ]; then
    echo "No program named $program; the built ones are:" >&2
    ls "$suite_root/build/bin" | grep -v -e '_tests$' -e '_bench$' >&2
    exit 1
fi
exec "$suite_root/build/bin/$program"
