#!/usr/bin/env bash
# Installs what is missing, builds the suite for speed and runs its benchmarks against plain Qt:
# the runtime's figures on Qt's offscreen platform, then Lullwheel's loop in a real X window (Xvfb).
# Arguments go to Google Benchmark, e.g. --benchmark_repetitions=5.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
suite_install_build
suite_install xvfb xauth
suite_build "$suite_root/build-bench" -DCMAKE_BUILD_TYPE=Release

echo "== The runtime against plain Qt, offscreen =="
QT_QPA_PLATFORM=offscreen "$suite_root/build-bench/bin/runtime_bench" "$@"

echo "== Painting paced to the display, under Xvfb =="
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$suite_root/build-bench/bin/paced_bench" "$@"
