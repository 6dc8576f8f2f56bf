#!/usr/bin/env bash
# Builds and runs the whole test suite: every test in one AddressSanitizer +
# UndefinedBehaviorSanitizer build (a plain build would run the same tests and find less), then
# the threaded tests again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
werror=${ZORVEL_WERROR:-OFF}
status=0
# run_preset <preset> <build target> [ctest arguments...]
run_preset() {
    local preset=$1 target=$2; shift 2
    echo "== $preset: configure and build"
    cmake --preset "$preset" -DZORVEL_WERROR="$werror" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target "$target"
    echo "== $preset: tests"
    # ctest leaves the list of an earlier run's failures when this run has none.
    rm -f "build/$preset/Testing/Temporary/LastTestsFailed.log"
    ctest --preset "$preset" -j "$jobs" "$@" || status=1
}
# failed_tests <preset>: the tests of that preset's last run that failed, one a line.
failed_tests() {
    local log="build/$1/Testing/Temporary/LastTestsFailed.log"
    [ -f "$log" ] || return 0
    # Lines read "<number>:<test name>".
    sed -n "s/^[0-9]*:/  $1: /p" "$log"
}
start=$SECONDS
# `tests` is every test binary and what the tests start or load; the benchmarks and the demo
# are built by their own scripts.
run_preset asan tests
# Only the threaded test binaries run under ThreadSanitizer, so only they are built there.
run_preset tsan threaded_tests -L threaded
echo "== test suite took $((SECONDS - start)) s on $jobs cores"
# The failures again, where the end of a long log shows them.
failed=$(failed_tests asan; failed_tests tsan)
if [ -n "$failed" ]; then
    echo "== failed tests"
    echo "$failed"
elif [ $status -ne 0 ]; then
    echo "== tests failed (no list of failures was written)"
else
    echo "== no test failed"
fi
exit $status
