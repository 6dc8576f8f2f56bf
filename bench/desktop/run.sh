#!/usr/bin/env bash
# The station utility on a desktop, against the least an X program does: under a private
# Xvfb, a bare Xlib window (bare_window), Zorvel tray-only (-s) and Zorvel with its window are
# started in turn, interleaved, each through startup_probe, which times exec -> first managed
# window mapped, or -> tray icon docked (the probe is the screen's tray manager). Then each
# is left alone to measure what it costs while idle.
#
#   bench/desktop/run.sh [build folder, default build/release or build/debug]
#   RUNS (default 10; 0 skips the start-up part), ROUNDS (default 3) and IDLE_SECONDS
#   (default 20) change the counts.
#
# Prints, per case: the median start time and its ratio to the bare window, resident memory
# 3 s after start; then, over ROUNDS interleaved rounds, the median CPU time of every thread
# of the program over the idle period and the X server's beside it, and each thread's
# wake-ups per second (voluntary context switches) in the last round. The idle cases:
#   bare      the bare window, never woken
#   tick      the bare window woken once a second: the floor under the station utility's
#             one-second polling
#   tick55    the bare window woken every 55 ms: the floor under the animation timers a
#             shown-then-closed window keeps running (F)
#   tray      Zorvel tray-only (T, over the period before its window first shows)
#   closed    the same process after its window was opened (a second start hands over to
#             the running one) and closed as a window manager closes it (C)
#   window    Zorvel as started, its window collapsed
#   expanded  the same after a click on the expand button
#   hotvane1, hotvane1024
#             Hotvane tray-only serving a world of 1 or 1,024 stations that have joined
# and the ratios the idle targets are read against: tray / tick, (closed - tick55) / tray,
# expanded / window and hotvane1024 / hotvane1. It reports figures; it never fails on them.
set -uo pipefail
cd "$(dirname "$0")/../.."
source bench/desktop/common.sh
build=${1:-}
if [ -z "$build" ]; then
    build=build/release
    [ -x "$build/bin/Zorvel" ] || build=build/debug
fi
runs=${RUNS:-10}
rounds=${ROUNDS:-3}
idle=${IDLE_SECONDS:-20}
bin=$(cd "$build/bin" && pwd)
probe=$build/bench/startup_probe
bare=$build/bench/bare_window
action=$build/bench/window_action
for need in "$bin/Zorvel" "$bin/Hotvane" "$probe" "$bare" "$action"; do
    [ -x "$need" ] || { echo "desktop bench: no $need (build the Zorvel, Hotvane, startup_probe, bare_window and window_action targets)" >&2; exit 0; }
done
command -v Xvfb >/dev/null || { echo "desktop bench: Xvfb is not installed" >&2; exit 0; }

work=$(mktemp -d /tmp/zorvel-desktop-XXXXXX)
# A desktop session's runtime folder (XDG_RUNTIME_DIR) is in memory; the window record and
# named objects go to one there too, where the machine has /dev/shm.
runtime=$work/run
[ -d /dev/shm ] && [ -w /dev/shm ] && runtime=$(mktemp -d /dev/shm/zorvel-desktop-XXXXXX)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work" "$runtime"
}
trap cleanup EXIT

# [SECTION] The installation: a copy of the build's program in a folder of its own, with
# private named objects, store and runtime records, on the default world whose driver is
# ready at once (start-up is timed, not the simulated driver's delay).
install="$work/install"
mkdir -p "$runtime" "$work/store" "$work/data"
desktop_install "$bin" "$install"
desktop_world "$bin"
# The access point utility's worlds: the default one with its stations replaced by n
# generated ones, which join the open network it serves.
stations_world() {
    awk '/^\[/ { skip = /^\[station:/ } !skip' "$work/world.ini"
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i)
        printf "[station:sta-%05d]\nmac = 02:30:00:00:%02X:%02X\nphy = g\n", i, int(i / 256) % 256, i % 256 }'
}
for n in 1 1024; do stations_world "$n" >"$work/stations-$n.ini"; done
touch -d '1 minute ago' "$work"/*.ini
export ZORVEL_RUNTIME_DIR="$runtime" VXSIM_STORE="$work/store" VXSIM_SCENARIO="$work/world.ini" ZORVEL_DATA_DIR="$work/data" ZORVEL_CACHE_DIR="$work/cache"
unset VX_PRESENTER VX_SNAPSHOT_DIR ZORVEL_TRACE_FILE

# [SECTION] The X server
desktop_xserver || exit 0

# [SECTION] One start
# case_command <case>: what the probe starts and waits for.
case_mode() { case "$1" in tray | closed | hotvane*) echo dock ;; *) echo map ;; esac; }
case_command() {
    case "$1" in
    bare) echo "$bare" ;;
    tick) echo "$bare --tick" ;;
    tick55) echo "$bare --tick 55" ;;
    tray | closed) echo "$install/Zorvel -s" ;;
    window | expanded) echo "$install/Zorvel" ;;
    hotvane*) echo "$install/Hotvane -s" ;;
    esac
}
# The world a case runs on.
case_world() {
    case "$1" in
    hotvane*) echo "$work/stations-${1#hotvane}.ini" ;;
    *) echo "$work/world.ini" ;;
    esac
}

# start_case <case>: starts it; sets probe_pid, pid and ready (microseconds, empty on time-out).
start_case() {
    local fifo="$work/probe.fifo" line
    rm -f "$fifo"
    mkfifo "$fifo"
    # shellcheck disable=SC2046
    VXSIM_SCENARIO="$(case_world "$1")" "$probe" "$(case_mode "$1")" -- $(case_command "$1") >"$fifo" 2>>"$work/programs.log" &
    probe_pid=$!
    exec 4<"$fifo"
    pid="" ready=""
    while read -r -t 15 line <&4; do
        case "$line" in
        pid\ *) pid=${line#pid } ;;
        ready\ *) ready=${line#ready }; break ;;
        timeout) break ;;
        esac
    done
    exec 4<&-
}

stop_case() {
    kill -TERM "$probe_pid" 2>/dev/null
    wait "$probe_pid" 2>/dev/null
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)]; else print 0 }'; }

ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }

# [SECTION] Start-up, interleaved
cases=(bare tray window)
declare -A times memory
for ((i = 0; i < runs; i++)); do
    for c in "${cases[@]}"; do
        start_case "$c"
        if [ -z "$ready" ]; then
            echo "desktop bench: $c run $i: not shown within 10 s" >&2
        else
            times[$c]+="$ready "
        fi
        sleep 3
        [ -n "$pid" ] && memory[$c]+="$(rss_kib "$pid") "
        stop_case
    done
done

printf "desktop bench: %d runs each of %s on Xvfb %s; load average %s\n" "$runs" "$build" "$DISPLAY" "$(cut -d" " -f1-3 /proc/loadavg)"
bare_median=$(printf '%s\n' ${times[bare]:-0} | median)
((runs > 0)) && for c in "${cases[@]}"; do
    m=$(printf '%s\n' ${times[$c]:-0} | median)
    r=$(printf '%s\n' ${memory[$c]:-0} | median)
    what="window mapped"
    [ "$c" = tray ] && what="icon docked"
    printf '  %-7s exec -> %-13s median %7s ms, %5s x bare; resident after 3 s %6.1f MB\n' "$c" "$what" \
        "$(ms "$m")" "$(awk -v a="$m" -v b="$bare_median" 'BEGIN { printf "%.2f", b ? a / b : 0 }')" \
        "$(awk -v k="$r" 'BEGIN { print k / 1024 }')"
done

# [SECTION] Presenting: a fully damaged 800 x 600 window until the server has it, through
# shared memory (this server) and through the connection (a server without MIT-SHM).
present=$build/bench/present_bench
if [ -x "$present" ]; then
    echo "  fully damaged 800 x 600 window to the server:"
    "$present" --benchmark_min_time=0.5 2>/dev/null | awk '/BM_/ { printf "    %s %s %s (%s)\n", $1, $2, $3, $NF }'
    exec 6<> <(:)
    Xvfb -displayfd 6 -screen 0 1280x1024x24 -nolisten tcp -noreset -extension MIT-SHM >>"$work/xvfb.log" 2>&1 &
    plain_pid=$!
    if read -r -t 10 plain <&6; then
        DISPLAY=":$plain" "$present" --benchmark_min_time=0.5 2>/dev/null | awk '/BM_/ { printf "    %s %s %s (%s)\n", $1, $2, $3, $NF }'
    fi
    exec 6<&-
    kill "$plain_pid" 2>/dev/null
    wait "$plain_pid" 2>/dev/null
fi

# [SECTION] Idle
# cpu_ns <pid>: the CPU time of all threads; switches <pid>: "tid name count" per thread.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm" 2>/dev/null)" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null)"
    done
}

# expand_window: a click on the configuration window's expand button, found in the window
# tree the program writes on SIGUSR1.
expand_button=1012
expand_window() {
    local tree="$snapshots/windows.txt" rect i
    rm -f "$tree"
    kill -USR1 "$pid"
    for ((i = 0; i < 50; i++)); do
        [ -s "$tree" ] && break
        sleep 0.1
    done
    rect=$(awk -F '\t' -v id="$expand_button" '$1 == "window" && $5 == id && $7 ~ /^V/ { print $6 }' "$tree" 2>/dev/null)
    [ -n "$rect" ] || { echo "desktop bench: no expand button in the window tree" >&2; return; }
    IFS=, read -r l t r b <<<"$rect"
    "$action" click $(((l + r) / 2)) $(((t + b) / 2))
}

# open_and_close: a second start shows the running program's window and ends; the window is
# then closed as a window manager closes it.
open_and_close() {
    "$install/Zorvel" 2>>"$work/programs.log"
    sleep 3
    "$action" close "Vexlor Wireless Utility" || echo "desktop bench: no configuration window to close" >&2
    sleep 3
}

# measure <case> <round>: the program's and the X server's CPU over the idle period (into
# cpu[case] and server[case]), and its threads' wake-ups per second.
measure() {
    local c0 c1 x0 x1
    c0=$(cpu_ns "$pid") x0=$(cpu_ns "$xvfb_pid")
    switches "$pid" >"$work/before"
    sleep "$idle"
    c1=$(cpu_ns "$pid") x1=$(cpu_ns "$xvfb_pid")
    switches "$pid" >"$work/after"
    cpu[$1]+="$(((c1 - c0) / 1000)) "
    server[$1]+="$(((x1 - x0) / 1000)) "
    wakeups[$1]=$(awk -v idle="$idle" 'NR == FNR { before[$1] = $3; next }
        { rate = ($3 - ($1 in before ? before[$1] : 0)) / idle; if (rate >= 0.05) printf " %s(%s) %.1f", $2, $1, rate }' "$work/before" "$work/after")
}

snapshots=$work/snapshots
mkdir -p "$snapshots"
idle_cases=(bare tick tick55 tray window expanded hotvane1 hotvane1024)
declare -A cpu server wakeups
for ((round = 0; round < rounds; round++)); do
    for c in "${idle_cases[@]}"; do
        [ "$c" = expanded ] && export VX_SNAPSHOT_DIR="$snapshots"
        start_case "$c"
        unset VX_SNAPSHOT_DIR
        sleep 3
        if [ -z "$pid" ] || [ ! -d "/proc/$pid" ]; then
            echo "    $c: not running" >&2
            stop_case
            continue
        fi
        [ "$c" = expanded ] && { expand_window; sleep 2; }
        measure "$c"
        if [ "$c" = tray ]; then
            open_and_close
            measure closed
        fi
        stop_case
    done
done

median_of() { printf '%s\n' ${1:-0} | median; }
echo "  idle over ${idle} s, medians of ${rounds} rounds (CPU of every thread; the X server's beside it; wake-ups per second by thread, last round):"
declare -A med
for c in bare tick tick55 tray closed window expanded hotvane1 hotvane1024; do
    med[$c]=$(median_of "${cpu[$c]:-}")
    printf '    %-11s CPU %7.1f ms, X server %6.1f ms; wake-ups:%s\n' "$c" "$(ms "${med[$c]}")" \
        "$(ms "$(median_of "${server[$c]:-}")")" "${wakeups[$c]:-}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "  ratios:"
echo "    tray-only / bare woken 1/s                  $(ratio "${med[tray]}" "${med[tick]}")"
echo "    closed window (C - F) / tray-only (T)       $(ratio $((med[closed] - med[tick55])) "${med[tray]}")"
echo "    expanded / collapsed window                 $(ratio "${med[expanded]}" "${med[window]}")"
echo "    Hotvane tray-only, 1,024 stations / 1       $(ratio "${med[hotvane1024]}" "${med[hotvane1]}")"
