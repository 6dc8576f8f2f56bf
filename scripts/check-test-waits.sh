#!/usr/bin/env bash
# Fails when a test waits without a bound: a wait primitive in a source file under a tests/
# folder, outside the bounded waits of platform/user/BoundedWaits.h and the platform's test
# helpers. A test that waits for ever hangs the run instead of failing with a message, and a
# real-time sleep makes a test slow and flaky under load.
#
# Found, per line (comments after // are not read):
#   INFINITE                      an endless kernel-object wait
#   .join() / ->join()            a join without a bound
#   GetMessage(                   a message loop without a bound
#   waitpid( / waitid(            without WNOHANG: a blocking wait for a child
#   .wait( / ->wait(              a wait without a deadline
#   sleep_for, this_thread::sleep_until, usleep, nanosleep
#   popen( / pclose( / system(    a command whose output or end is waited for without a bound
#   Sleep(                        a real sleep (the platform's, on a thread that drives the
#                                 manual clock, only moves that clock: allow it by name)
#
# Exceptions go in one allow file, one a line:   <path>:<text> | <reason>
# where <path> is the file relative to the root, <text> a fixed string of the offending line,
# and <reason> says why the wait cannot hang. Lines starting with # and blank lines are skipped.
#
# Usage: check-test-waits.sh [--root DIR] [--allow FILE]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
allow=""
while [ $# -gt 0 ]; do
    case "$1" in
    --root) root="$(cd "$2" && pwd)"; shift 2 ;;
    --allow) allow="$2"; shift 2 ;;
    *) echo "usage: $0 [--root DIR] [--allow FILE]" >&2; exit 2 ;;
    esac
done
[ -n "$allow" ] || allow="$root/scripts/test-waits.allow"
[ -f "$allow" ] || allow=/dev/null

files=$(cd "$root" && find . -path ./build -prune -o -path './build-*' -prune -o -path ./.git -prune -o \
    -type f -path '*/tests/*' \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' \) \
    -print | sed 's|^\./||' | LC_ALL=C sort)

status=0
# shellcheck disable=SC2086 # one file name a line, none with blanks
(cd "$root" && [ -z "$files" ] || awk -v allow_file="$allow" '
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
BEGIN {
    n_allow = 0
    bad_allow = 0
    while ((getline line < allow_file) > 0) {
        if (line ~ /^[ \t]*(#|$)/)
            continue
        bar = index(line, "|")
        colon = index(line, ":")
        reason = bar ? trim(substr(line, bar + 1)) : ""
        if (!bar || !colon || colon > bar || reason == "") {
            printf "%s: \"%s\": an entry is <path>:<text> | <reason>\n", allow_file, line
            bad_allow = 1
            continue
        }
        n_allow++
        allow_path[n_allow] = trim(substr(line, 1, colon - 1))
        allow_text[n_allow] = trim(substr(line, colon + 1, bar - colon - 1))
        used[n_allow] = 0
    }
    found = 0
}
function allowed(path, text,   i) {
    for (i = 1; i <= n_allow; i++) {
        if (allow_path[i] == path && index(text, allow_text[i])) {
            used[i] = 1
            return 1
        }
    }
    return 0
}
function report(rule) {
    if (allowed(FILENAME, $0))
        return
    printf "%s:%d: %s: %s\n", FILENAME, FNR, rule, trim($0)
    found = 1
}
{
    code = $0
    sub(/\/\/.*/, "", code)
    if (code ~ /(^|[^A-Za-z0-9_])INFINITE([^A-Za-z0-9_]|$)/) report("endless wait (INFINITE)")
    if (code ~ /(\.|->)join\(\)/) report("join without a bound")
    if (code ~ /(^|[^A-Za-z0-9_])GetMessage\(/) report("message loop without a bound (GetMessage)")
    if (code ~ /(^|[^A-Za-z0-9_])waitpid\(/ && code !~ /WNOHANG/) report("blocking waitpid without WNOHANG")
    if (code ~ /(^|[^A-Za-z0-9_])waitid\(/ && code !~ /WNOHANG/) report("blocking waitid without WNOHANG")
    if (code ~ /(\.|->)wait\(/) report("wait without a deadline")
    if (code ~ /(^|[^A-Za-z0-9_])(popen|pclose)\(/) report("command read or waited for without a bound (popen)")
    if (code ~ /(^|[^A-Za-z0-9_:.])system\(|(^|[^A-Za-z0-9_])(std)?::system\(/) report("command waited for without a bound (system)")
    if (code ~ /sleep_for[ \t]*\(/) report("real-time sleep (sleep_for)")
    if (code ~ /this_thread::sleep_until[ \t]*\(/) report("real-time sleep (sleep_until)")
    if (code ~ /(^|[^A-Za-z0-9_.>:])(::)?(u|nano)?sleep[ \t]*\(/) report("real-time sleep")
    if (code ~ /(^|[^A-Za-z0-9_.>:])(::)?Sleep[ \t]*\(/) report("real sleep (Sleep)")
}
END {
    for (i = 1; i <= n_allow; i++) {
        if (!used[i])
            printf "%s: warning: \"%s:%s\" matches nothing\n", allow_file, allow_path[i], allow_text[i]
    }
    if (found)
        print "Each wait in a test needs a bound: use platform/user/BoundedWaits.h or the test helpers, or name the line in the allow file with the reason it cannot hang."
    exit (found || bad_allow) ? 1 : 0
}' $files) || status=1
exit $status
