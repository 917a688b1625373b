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
    find "$suite_root/build/bin" -maxdepth 1 -type f -executable -printf '%f\n' | grep -v -e '_tests$' -e '_bench$' | sort >&2
    exit 1
fi
exec "$suite_root/build/bin/$program"
