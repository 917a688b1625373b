#!/usr/bin/env bash
# Installs what is missing, builds the suite from scratch and runs every test headless: once as
# built for use, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -uo pipefail
source "$(dirname "$0")/scripts/setup.sh"
suite_install_build || exit 1
suite_install_test || exit 1
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

rm -rf "$suite_root/build-test" "$suite_root/build-sanitize"
status=0

echo "== Build and tests =="
suite_build "$suite_root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
ctest --test-dir "$suite_root/build-test" --output-on-failure -j "$jobs" || status=1

echo "== Build and tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
suite_build "$suite_root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DFORMS_SANITIZE=ON || exit 1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$suite_root/testing/system-leaks.supp:print_suppressions=0"
export FORMS_TEST_PATIENCE=120
ctest --test-dir "$suite_root/build-sanitize" --output-on-failure -j "$jobs" || status=1
exit $status
