#!/usr/bin/env bash
# How soon the station utility ends on a stop signal: the time from SIGTERM to the process's
# end, running in the tray (after its first radio tick) and while the adapter choice runs as a
# modal dialog (a world of two adapters). The promise is an end within 1,000 ms; this reports the
# figure and never fails on time (the tests bound the end generously, as a loaded machine is
# slow). Runs a copy of the build's program in a folder of its own (its option file turns the
# trace on), headless, with private named objects, so that a running utility is not disturbed.
#
#   bench/zorvel_stop.sh [build folder, default build/release or build/debug] [runs, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
if [ -z "$build" ]; then
    build=build/release
    [ -x "$build/bin/Zorvel" ] || build=build/debug
fi
runs=${2:-10}
bin=$(cd "$build/bin" && pwd)
[ -x "$bin/Zorvel" ] || { echo "zorvel_stop: no $bin/Zorvel (build it first)" >&2; exit 1; }

work=$(mktemp -d /tmp/zorvel-stop-XXXXXX)
trap 'rm -rf "$work"' EXIT

install="$work/install"
mkdir -p "$install"
for entry in "$bin"/*; do
    name=$(basename "$entry")
    case "$name" in Zorvel | Zorvel.ini) ;; *) ln -s "$entry" "$install/$name" ;; esac
done
# The program finds its folder through its own executable, so it is copied, not linked.
cp "$bin/Zorvel" "$install/Zorvel"
sed "s/^DebugMode=.*/DebugMode=5/" "$bin/Zorvel.ini" > "$install/Zorvel.ini"
grep -q '^DebugMode=5' "$install/Zorvel.ini" || printf '[Settings]\nDebugMode=5\n' >> "$install/Zorvel.ini"
touch -d '1 minute ago' "$install/Zorvel.ini"

one_adapter='[world]
os = 12
admin = 1

[adapter:wlan0]
name = Test card
mac = 00:1A:2B:3C:4D:5E
kind = 5
init_delay_ms = 0
'
two_adapters='[world]
os = 12
admin = 1

[adapter:wlan0]
name = Card A
mac = 00:1A:2B:3C:4D:5E
kind = 5
[adapter:wlan1]
name = Card B
mac = 00:1A:2B:3C:4D:5F
kind = 5
'

# measure <label> <world> <trace line that says the state is reached> [arguments]
measure() {
    local label=$1 world=$2 ready=$3 args=${4:-}
    printf '%s' "$world" > "$work/world.ini"
    touch -d '1 minute ago' "$work/world.ini"
    local times=() i fifo pid start ended over=0
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/run" "$work/store"
        mkdir -p "$work/run" "$work/store"
        fifo="$work/trace.$i"
        mkfifo "$fifo"
        exec 3<>"$fifo"
        VX_PRESENTER=headless ZORVEL_RUNTIME_DIR="$work/run" VXSIM_STORE="$work/store" VXSIM_SCENARIO="$work/world.ini" \
            ZORVEL_DATA_DIR="$work/data" ZORVEL_CACHE_DIR="$work/cache" ZORVEL_TRACE_FILE="$fifo" "$install/Zorvel" $args &
        pid=$!
        if ! timeout 30 grep -q -m 1 -F "$ready" <&3; then
            echo "zorvel_stop: $label run $i: \"$ready\" not traced within 30 s" >&2
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            exit 1
        fi
        # Keep the trace pipe drained while the program ends, so it never blocks writing.
        cat <&3 >/dev/null &
        local drain=$!
        start=${EPOCHREALTIME/./}
        kill -TERM "$pid"
        wait "$pid" || true
        ended=${EPOCHREALTIME/./}
        kill "$drain" 2>/dev/null || true
        wait "$drain" 2>/dev/null || true
        exec 3<&-
        rm -f "$fifo"
        times+=($((10#$ended - 10#$start)))
        [ $((10#$ended - 10#$start)) -le 1000000 ] || over=$((over + 1))
    done
    local sorted median best worst
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    median=$(echo "$sorted" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    best=$(echo "$sorted" | head -1)
    worst=$(echo "$sorted" | tail -1)
    printf 'zorvel_stop: %d runs of %s, %s\n' "$runs" "$build" "$label"
    printf '  SIGTERM -> process ended: median %d.%03d ms (best %d.%03d, worst %d.%03d); promise <= 1000 ms, %d over\n' \
        $((median / 1000)) $((median % 1000)) $((best / 1000)) $((best % 1000)) $((worst / 1000)) $((worst % 1000)) "$over"
    printf '  load average %s\n' "$(cut -d" " -f1-3 /proc/loadavg)"
}

measure "in the tray (-s)" "$one_adapter" "CHideDlg::OnTimer(11)" -s
measure "during the adapter choice" "$two_adapters" "[Kivra] Adapter count = 2"
