#!/usr/bin/env bash
# Runs the tests under load, to find the ones that fail or hang only when the machine is busy.
# Run it before each submission; it is not part of CI (on two cores it would not fit).
#
#   scripts/stress.sh suite  [-n REPEATS] [-r ROUNDS] [-j JOBS]
#       The whole suite under AddressSanitizer + UBSan with ctest --repeat until-fail:REPEATS
#       (default 3) on JOBS parallel tests (default 4 x cores), then the threaded tests the same
#       way under ThreadSanitizer; ROUNDS times (default 1).
#   scripts/stress.sh copies BINARY [-f GTEST_FILTER] [-n COPIES] [-r ROUNDS] [-t SECONDS] [--tsan]
#       COPIES (default 32) copies of one test binary of build/asan/tests (build/tsan/tests with
#       --tsan) at once, filtered to a test or a group, for ROUNDS rounds (default 8). Each copy
#       has its own HOME, XDG_RUNTIME_DIR (mode 0700), XDG_* folders, temporary folder and
#       VXSIM_STORE: the programs share a named mutex. A copy still running after SECONDS
#       (default 600) counts as timed out. ctest repeats a test serially: only this mode loads
#       one test as hard.
#
# Both build the trees they use when they are missing (pass --build to bring them up to date
# first) and end with each test that failed or timed out, how often, and its first failure text.
# The exit status is 0 only when nothing failed.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=$(nproc)
mode=${1:-}
[[ -n $mode ]] && shift
binary=
if [[ $mode == copies ]]; then
    binary=${1:?copies needs a test binary, e.g. station_connection_tests}
    shift
fi
repeats=3 rounds= jobs=$((4 * cores)) copies=32 filter='*' limit=600 preset=asan build=0
while (($#)); do
    case $1 in
    -n) repeats=$2 copies=$2; shift 2 ;;
    -r) rounds=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -f) filter=$2; shift 2 ;;
    -t) limit=$2; shift 2 ;;
    --tsan) preset=tsan; shift ;;
    --build) build=1; shift ;;
    *) echo "stress: unknown argument $1" >&2; exit 2 ;;
    esac
done

# build_tree <preset> <target>: configures and builds when the tree is missing or --build was given.
build_tree() {
    local preset=$1 target=$2
    if ((build)) || [[ ! -f build/$preset/build.ninja ]]; then
        cmake --preset "$preset" >/dev/null
        cmake --build --preset "$preset" -j "$cores" --target "$target"
    fi
}

work=$(mktemp -d "${TMPDIR:-/tmp}/stress-XXXXXX")
trap 'rm -rf "$work"' EXIT

# report <log>...: the tests that failed or timed out in gtest or ctest logs, how often, and the
# first failure text of each.
report() {
    python3 - "$@" <<'EOF'
import re, sys
counts, first = {}, {}
def note(name, text):
    counts[name] = counts.get(name, 0) + 1
    first.setdefault(name, text.strip() or "(no output)")
for path in sys.argv[1:]:
    lines = open(path, errors="replace").read().splitlines()
    if path.endswith(".ctest"):
        # "123/456 Test #17: Name ....***Failed" and its output up to the next status line.
        status = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(\S.*)$")
        i = 0
        while i < len(lines):
            m = status.match(lines[i])
            i += 1
            if not m or m.group(2).startswith("Passed"):
                continue
            body = []
            while i < len(lines) and not status.match(lines[i]) and not lines[i].startswith("The following tests"):
                body.append(lines[i]); i += 1
            note(m.group(1) + (" (timed out)" if "Timeout" in m.group(2) else ""), "\n".join(body[:40]))
        continue
    # One copy's gtest output; ".timeout" marks a copy that was ended.
    running, body, timed_out = None, [], path.endswith(".timeout")
    for line in lines:
        m = re.match(r"^\[ RUN      \] (\S+)", line)
        if m:
            running, body = m.group(1), []
            continue
        m = re.match(r"^\[  FAILED  \] (\S+) \(", line)
        if m and m.group(1) == running:
            note(running, "\n".join(body[:40])); running = None
            continue
        if re.match(r"^\[       OK \] ", line):
            running = None
            continue
        if running:
            body.append(line)
    if running:
        note(running + (" (timed out)" if timed_out else " (crashed)"), "\n".join(body[-40:]))
if not counts:
    print("stress: no test failed or timed out")
    sys.exit(0)
for name in sorted(counts, key=lambda n: -counts[n]):
    print(f"== {name}: {counts[name]} time(s); first failure:")
    for line in first[name].splitlines():
        print("   " + line)
sys.exit(1)
EOF
}

run_suite() {
    build_tree asan all
    local logs=() round
    for ((round = 1; round <= ${rounds:-1}; ++round)); do
        echo "== suite round $round: asan, --repeat until-fail:$repeats -j $jobs"
        ctest --preset asan --repeat "until-fail:$repeats" -j "$jobs" --output-on-failure \
            >"$work/asan-$round.ctest" 2>&1 || true
        tail -n 3 "$work/asan-$round.ctest"
        logs+=("$work/asan-$round.ctest")
    done
    build_tree tsan threaded_tests
    for ((round = 1; round <= ${rounds:-1}; ++round)); do
        echo "== suite round $round: tsan threaded tests, --repeat until-fail:$repeats -j $jobs"
        ctest --preset tsan -L threaded --repeat "until-fail:$repeats" -j "$jobs" --output-on-failure \
            >"$work/tsan-$round.ctest" 2>&1 || true
        tail -n 3 "$work/tsan-$round.ctest"
        logs+=("$work/tsan-$round.ctest")
    done
    report "${logs[@]}"
}

# One copy: a home of its own and a log; a copy still running at the limit is ended.
run_copy() {
    local exe=$1 id=$2 home=$work/home-$2
    rm -rf "$home"
    mkdir -p "$home"/{config,data,cache,state,tmp,store} "$home/run"
    chmod 0700 "$home/run"
    local status=0
    (cd "$(dirname "$exe")" && env HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
        TMPDIR="$home/tmp" VXSIM_STORE="$home/store" ZORVEL_TEST=1 \
        timeout -k 10 "$limit" "$exe" --gtest_filter="$filter" >"$work/$id.log" 2>&1) || status=$?
    if ((status == 124 || status == 137)); then
        mv "$work/$id.log" "$work/$id.log.timeout"
    fi
    echo "$status" >"$work/$id.status"
}

run_copies() {
    local exe=$PWD/build/$preset/tests/$binary
    build_tree "$preset" "$binary"
    [[ -x $exe ]] || { echo "stress: no test binary $exe" >&2; exit 2; }
    local round c failed=0 passed=0
    for ((round = 1; round <= ${rounds:-8}; ++round)); do
        for ((c = 1; c <= copies; ++c)); do
            run_copy "$exe" "r$round-c$c" &
        done
        wait
        failed=$( (grep -lvx 0 "$work"/r"$round"-*.status || true) | wc -l)
        passed=$(cat "$work"/r"$round"-*.log* | grep -c '^\[       OK \]' || true)
        echo "== round $round: $copies copies of $binary --gtest_filter=$filter: $passed tests passed," \
            "$failed copies failed or timed out"
    done
    shopt -s nullglob
    report "$work"/*.log "$work"/*.log.timeout
}

status=0
case $mode in
suite) run_suite || status=1 ;;
copies) run_copies || status=1 ;;
*) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
exit $status
