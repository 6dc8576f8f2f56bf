#!/usr/bin/env bash
# Whether the utilities' memory stays flat: Zorvel and Hotvane each run on the default world with
# their window open (headless, private named objects and store), side by side, their resident
# size sampled every 10 s; the least-squares slope of RSS over the samples from the first minute
# on is reported in kB/s (flat is at most about 0.2 kB/s). A measurement, not a test: it reports
# and never fails.
#
#   bench/rss_slope.sh [build folder, default build/release or build/debug] [seconds, default 600]
#                      [sample period in seconds, default 10]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
if [ -z "$build" ]; then
    build=build/release
    [ -x "$build/bin/Zorvel" ] || build=build/debug
fi
seconds=${2:-600}
period=${3:-10}
bin=$(cd "$build/bin" 2>/dev/null && pwd) || { echo "rss_slope: no $build/bin (build it first)"; exit 0; }

work=$(mktemp -d /tmp/rss-slope-XXXXXX)
pids=()
samplers=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# sample <name> <pid>: one "<seconds> <kB>" line per period into $work/<name>.rss
sample() {
    local name=$1 pid=$2 t=0 kb
    while [ "$t" -le "$seconds" ]; do
        kb=$(rss_kb "$pid")
        [ -n "$kb" ] || { echo "rss_slope: $name ended after $t s" >&2; return; }
        echo "$t $kb" >> "$work/$name.rss"
        sleep "$period"
        t=$((t + period))
    done
}

for name in Zorvel Hotvane; do
    if [ ! -x "$bin/$name" ]; then
        echo "rss_slope: no $bin/$name, skipped"
        continue
    fi
    mkdir -p "$work/$name/run" "$work/$name/store" "$work/$name/data" "$work/$name/cache"
    # The program runs as a user starts it, window open, on the default world. A sanitizer
    # build keeps what it frees in quarantine; that is held at its default size.
    env -u ZORVEL_TEST -u VXSIM_SCENARIO VX_PRESENTER=headless ZORVEL_RUNTIME_DIR="$work/$name/run" \
        VXSIM_STORE="$work/$name/store" ZORVEL_DATA_DIR="$work/$name/data" ZORVEL_CACHE_DIR="$work/$name/cache" \
        "$bin/$name" > "$work/$name.out" 2>&1 &
    pids+=($!)
    sample "$name" "$!" &
    samplers+=($!)
done
for sampler in "${samplers[@]}"; do wait "$sampler"; done

for name in Zorvel Hotvane; do
    [ -s "$work/$name.rss" ] || { echo "$name: no samples"; continue; }
    awk -v name="$name" '
        $1 >= 60 { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2 }
        NR == 1 { first = $2 }
        { last = $2; end = $1 }
        END {
            if (n < 2) { printf "%s: too few samples after the first minute\n", name; exit }
            slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
            printf "%s: RSS %d kB at start, %d kB after %d s; slope %.3f kB/s over %d samples from 60 s\n",
                name, first, last, end, slope, n
        }' "$work/$name.rss"
done
exit 0
