#!/usr/bin/env bash
# The station utility's instructions, as callgrind counts them (every thread), beside another
# build's of it, an earlier commit's say, in the same run, under a private Xvfb:
#   before map  from exec until the configuration window is first mapped (Zorvel as started)
#   collapsed   per 55-ms timer period, idle with that window collapsed
#   tray        per second, tray-only, before the window first shows
#   closed      per 55-ms timer period, the same process after its window was shown (a second
#               start hands over to it) and closed as a window manager closes it
# and each measure's ratio, this build over the other. An idle period is counted from when
# callgrind zeroed its counters to when it dumped them, as the clock saw it.
#
#   bench/desktop/callgrind.sh <other build folder> [this build folder, default build/release]
#   IDLE_SECONDS (default 20) changes the idle period; with CALLGRIND_KEEP=<folder> the dumps
#   are copied there, for callgrind_annotate.
#
# The other build needs the Zorvel, VxWLAPI and resources targets; this one also startup_probe
# and window_action, which serve both. An earlier commit's build, for instance:
#   git worktree add /tmp/base <commit> && cd /tmp/base && cmake --preset release &&
#   cmake --build --preset release --target Zorvel VxWLAPI resources
# It reports figures; it never fails on them.
set -uo pipefail
cd "$(dirname "$0")/../.."
source bench/desktop/common.sh
[ $# -ge 1 ] || { echo "usage: bench/desktop/callgrind.sh <other build> [this build]" >&2; exit 2; }
other=$(cd "$1" && pwd) || exit 2
this=$(cd "${2:-build/release}" && pwd) || exit 2
idle=${IDLE_SECONDS:-20}
probe=$this/bench/startup_probe
action=$this/bench/window_action
for need in "$other/bin/Zorvel" "$this/bin/Zorvel" "$probe" "$action"; do
    [ -x "$need" ] || { echo "callgrind bench: no $need" >&2; exit 0; }
done
for tool in Xvfb valgrind callgrind_control; do
    command -v "$tool" >/dev/null || { echo "callgrind bench: $tool is not installed" >&2; exit 0; }
done

work=$(mktemp -d /tmp/zorvel-callgrind-XXXXXX)
xvfb_pid=""
probe_pid=""
cleanup() {
    [ -n "${CALLGRIND_KEEP:-}" ] && mkdir -p "$CALLGRIND_KEEP" && for name in other this; do
        [ -d "$work/$name/.out" ] && cp -r "$work/$name/.out" "$CALLGRIND_KEEP/$name"
    done
    [ -n "$probe_pid" ] && kill -TERM "$probe_pid" 2>/dev/null && wait "$probe_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
desktop_world "$this/bin"
desktop_xserver || exit 0
unset VX_PRESENTER VX_SNAPSHOT_DIR ZORVEL_TRACE_FILE

# [SECTION] One program under callgrind
# use_build <name> <build>: an installation of its own, with its store, records and named
# objects, which the following starts use.
use_build() {
    install=$work/$1
    desktop_install "$2/bin" "$install"
    mkdir -p "$install/.run" "$install/.store" "$install/.data" "$install/.out"
    export ZORVEL_RUNTIME_DIR=$install/.run VXSIM_STORE=$install/.store VXSIM_SCENARIO=$work/world.ini \
        ZORVEL_DATA_DIR=$install/.data ZORVEL_CACHE_DIR=$install/.cache
    out=$install/.out
}

# start_under_callgrind <map|dock> <callgrind options> -- <arguments>: sets probe_pid and pid.
# The probe, the screen's tray manager, runs until stop_program.
start_under_callgrind() {
    local mode=$1 i
    shift
    local options=()
    while [ "$1" != -- ]; do options+=("$1"); shift; done
    shift
    "$probe" "$mode" -- "$(command -v valgrind)" -q --tool=callgrind --callgrind-out-file="$out/cg.%p" "${options[@]}" \
        "$install/Zorvel" "$@" >"$work/probe.out" 2>>"$work/programs.log" &
    probe_pid=$!
    pid=""
    for ((i = 0; i < 100; i++)); do
        sleep 0.1
        pid=$(awk '$1 == "pid" { print $2; exit }' "$work/probe.out")
        [ -n "$pid" ] && break
    done
}

stop_program() {
    kill -TERM "$probe_pid" 2>/dev/null
    wait "$probe_pid" 2>/dev/null
    probe_pid=""
}

# total <file>: the instructions a callgrind dump counted.
total() { awk '/^totals:/ { print $2 }' "$1"; }

# wait_for <file>: until it exists and is complete (two minutes at most).
wait_for() {
    local i
    for ((i = 0; i < 1200; i++)); do
        grep -q '^totals:' "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

now_ms() { date +%s%3N; }

# idle_count: zeroes the counters, waits the idle period and dumps them; sets counted (the
# instructions) and span (milliseconds between the zeroing and the dump).
idle_count() {
    local before after file
    callgrind_control -z "$pid" >/dev/null 2>&1
    before=$(now_ms)
    sleep "$idle"
    file="$out/cg.$pid.$(($(ls "$out" | grep -c "^cg\.$pid\.") + 1))"
    callgrind_control -d "$pid" >/dev/null 2>&1
    after=$(now_ms)
    wait_for "$file" || { counted=0 span=1; return; }
    counted=$(total "$file")
    span=$((after - before))
}

declare -A result
per_period() { awk -v n="$1" -v span="$2" -v period="$3" 'BEGIN { printf "%.0f", n * period / span }'; }

# window_case <name>: Zorvel as started; its instructions before the map, then its idle.
window_case() {
    start_under_callgrind map --dump-before=XMapRaised -- 
    [ -n "$pid" ] && wait_for "$out/cg.$pid.1" || { echo "callgrind bench: $1: the window did not map" >&2; stop_program; return; }
    result[$1.map]=$(total "$out/cg.$pid.1")
    sleep 5
    idle_count
    result[$1.collapsed]=$(per_period "$counted" "$span" 55)
    stop_program
}

# tray_case <name>: Zorvel tray-only, then after its window was shown and closed.
tray_case() {
    local i
    start_under_callgrind dock -- -s
    [ -n "$pid" ] || { echo "callgrind bench: $1: no tray start" >&2; stop_program; return; }
    sleep 10
    idle_count
    result[$1.tray]=$(per_period "$counted" "$span" 1000)
    timeout 60 "$install/Zorvel" 2>>"$work/programs.log"
    for ((i = 0; i < 120; i++)); do
        sleep 1
        "$action" close "Vexlor Wireless Utility" 2>/dev/null && break
    done
    ((i < 120)) || echo "callgrind bench: $1: no configuration window to close" >&2
    sleep 5
    idle_count
    result[$1.closed]=$(per_period "$counted" "$span" 55)
    stop_program
}

# [SECTION] Both builds, case by case
for name in other this; do
    if [ "$name" = other ]; then use_build other "$other"; else use_build this "$this"; fi
    window_case "$name"
    tray_case "$name"
done

printf "callgrind bench: %s against %s on Xvfb %s, idle periods of %s s; load average %s\n" "$this" "$other" \
    "$DISPLAY" "$idle" "$(cut -d" " -f1-3 /proc/loadavg)"
printf '  %-48s %14s %14s %7s\n' "instructions" "other" "this" "ratio"
row() {
    local a=${result[other.$2]:-0} b=${result[this.$2]:-0}
    printf '  %-48s %14s %14s %7s\n' "$1" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", (a > 0 ? b / a : 0) }')"
}
row "before the window maps" map
row "collapsed window, per 55-ms timer period" collapsed
row "closed window, per 55-ms timer period" closed
row "tray-only, per second" tray
