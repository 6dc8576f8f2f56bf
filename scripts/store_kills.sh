#!/usr/bin/env bash
# Kills a process driving the station library at random moments of a rename, a removal or
# import, and an export of a profile with 1,024 PAC entries, KILLS times each (default 100),
# and checks after each kill what wlansim shows: the profile whole under one of its names (or
# gone, for a removal), a name given up starting anew without a list, at most one temporary
# beside the export. The suite runs a few kills per case; this runs the full count. It is not
# part of CI (100 kills of each take a minute or more).
#
#   scripts/store_kills.sh [build folder, default build/asan] [KILLS, default 100] [SEED]
#
# The exit status is that of the test binary: 0 when every kill left the store whole.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
kills=${2:-100}
seed=${3:-$RANDOM}
binary="$build/tests/wlansim_store_tests"
[ -x "$binary" ] || { echo "store_kills: no $binary (build the wlansim_store_tests target first)" >&2; exit 2; }
echo "store_kills: $kills kills per case, seed $seed"
STORE_KILLS=$kills STORE_KILLS_SEED=$seed exec "$binary" --gtest_filter='StoreKills.*'
