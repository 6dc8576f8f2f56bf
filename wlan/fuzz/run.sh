#!/bin/sh
# Builds every fuzz target with clang (the libraries under test with the fuzzer's coverage) and
# runs each for a short, bounded time from its seed corpus in the repository, then prints the
# edges each one covered. Targets run FUZZ_JOBS at a time (default: the number of cores); each
# gets its own full time.
# Usage: wlan/fuzz/run.sh [seconds per target, default 15]
set -eu
seconds="${1:-15}"
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$top/build/fuzz"
jobs="${FUZZ_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DZORVEL_FUZZ=ON -DZORVEL_SANITIZE="address;undefined" -DZORVEL_BENCH=OFF \
    -DZORVEL_UNITY_BUILD=ON >/dev/null
mkdir -p "$build/fuzz"
if ! cmake --build "$build" --target fuzz_targets -j "$jobs" >"$build/fuzz/build.log" 2>&1; then
    tail -n 60 "$build/fuzz/build.log"
    exit 1
fi

# run_target <target> <seed folder>: one bounded run; its log and exit status go to files.
run_target() {
    corpus="$build/fuzz/corpus-$1"
    mkdir -p "$corpus"
    # New inputs go to the working corpus; the seeds in the repository are only read.
    if "$build/fuzz/$1" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz/$1-" "$corpus" $( [ -d "$2" ] && echo "$2" ) \
        >"$build/fuzz/$1.log" 2>&1; then
        echo 0 >"$build/fuzz/$1.status"
    else
        echo 1 >"$build/fuzz/$1.status"
    fi
}

running=0
while read -r target seeds; do
    [ -n "$target" ] || continue
    echo "== $target (${seconds}s)"
    rm -f "$build/fuzz/$target.status"
    run_target "$target" "$seeds" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done <"$build/fuzz/targets.txt"
wait

summary=""
failed=0
while read -r target seeds; do
    [ -n "$target" ] || continue
    log="$build/fuzz/$target.log"
    if [ "$(cat "$build/fuzz/$target.status" 2>/dev/null)" != 0 ]; then
        echo "== $target failed"
        tail -n 40 "$log"
        failed=1
    fi
    edges="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
    summary="$summary$(printf '%-18s %6s edges' "$target" "${edges:-?}")
"
done <"$build/fuzz/targets.txt"
echo "== fuzz coverage"
printf '%s' "$summary"
exit "$failed"
