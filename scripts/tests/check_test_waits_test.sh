#!/usr/bin/env bash
# The check of waits in tests, run on a scratch tree built from the fixtures beside this script:
# it reports each planted wait without a bound (a bare join, an endless kernel-object wait, a
# GetMessage loop, a blocking waitpid, a real-time sleep, a wait without a deadline) at its line,
# leaves bounded waits, comments and files outside tests/ folders alone, passes the waits its
# allow file names, and refuses an allow entry without a reason.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../check-test-waits.sh"
fixtures="$here/check_test_waits"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_found <output> <line> <rule text>: the output reports that line of the planted file.
expect_found() {
    grep -qF "mod/tests/planted_test.cpp:$2: $3" <<<"$1" || fail "line $2 ($3) not reported"
}

# fill <fixture> <to>: the fixture with the wait names put in place of its @NAME@ placeholders,
# so that no file of the tree holds the waits themselves.
fill() {
    sed -e "s/@ENDLESS@/INFI""NITE/g" -e "s/@GET_MESSAGE@/Get""Message/g" -e "s/@SLEEP_FOR@/sleep""_for/g" \
        -e "s/@JOIN@/jo""in/g" -e "s/@CLOCK_SLEEP@/sle""ep/g" "$1" >"$2"
}

mkdir -p "$scratch/mod/tests" "$scratch/mod/src"
fill "$fixtures/planted.cpp.in" "$scratch/mod/tests/planted_test.cpp"
fill "$fixtures/allowed.cpp.in" "$scratch/mod/tests/allowed_test.cpp"
fill "$fixtures/allowed.allow" "$scratch/allowed.allow"
fill "$fixtures/unreasoned.allow" "$scratch/unreasoned.allow"
# Outside a tests/ folder the same waits are the program's own business.
fill "$fixtures/planted.cpp.in" "$scratch/mod/src/planted.cpp"

output=$(bash "$check" --root "$scratch" --allow "$scratch/allowed.allow")
status=$?
[ "$status" -eq 1 ] || fail "the check passed a tree with planted waits (status $status)"
expect_found "$output" 8 "join without a bound"
expect_found "$output" 9 "endless wait"
expect_found "$output" 11 "message loop without a bound"
expect_found "$output" 13 "blocking waitpid without WNOHANG"
expect_found "$output" 14 "real-time sleep"
expect_found "$output" 15 "wait without a deadline"
reported=$(grep -c '^mod/tests/planted_test.cpp:' <<<"$output")
[ "$reported" -eq 6 ] || fail "expected the 6 planted waits and no bounded one, got $reported:"$'\n'"$output"
grep -q 'allowed_test.cpp' <<<"$output" && fail "allowed waits reported:"$'\n'"$output"
grep -q 'mod/src/' <<<"$output" && fail "a file outside a tests/ folder was read"

# With the planted file gone, the allow-listed waits pass.
rm "$scratch/mod/tests/planted_test.cpp"
output=$(bash "$check" --root "$scratch" --allow "$scratch/allowed.allow")
status=$?
[ "$status" -eq 0 ] || fail "allow-listed waits failed the check (status $status):"$'\n'"$output"

# Without the allow file they are reported.
output=$(bash "$check" --root "$scratch" --allow /dev/null)
status=$?
[ "$status" -eq 1 ] || fail "waits without an allow entry passed"
[ "$(grep -c '^mod/tests/allowed_test.cpp:' <<<"$output")" -eq 3 ] || fail "expected 3 reports:"$'\n'"$output"

# An entry must say why the wait cannot hang.
output=$(bash "$check" --root "$scratch" --allow "$scratch/unreasoned.allow")
status=$?
[ "$status" -eq 1 ] || fail "an allow entry without a reason was accepted"
grep -q 'an entry is <path>:<text> | <reason>' <<<"$output" || fail "no word on the malformed entry:"$'\n'"$output"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "check-test-waits: all cases passed"
