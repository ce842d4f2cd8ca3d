#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Feeds damaged Access files to `corvala-cli import` and `corvala-cli migrate`:
# every .mdb of ../shared/testdata/mdb cut at every page end and between
# pages, and with runs of random bytes. Each run must end within its time
# limit and memory limit, print at most a few lines, and either succeed or
# say why it refused. Takes minutes; run by hand, not by ctest.
#
#   tools/mdb-damage-check.sh BUILD_DIR [FLIPS_PER_FILE]
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR [FLIPS_PER_FILE]}" && pwd)
flips=${2:-40}
cli=$build/run/corvala-cli
fixtures=$(cd "$(dirname "$0")/../.." && pwd)/shared/testdata/mdb
[[ -x $cli ]] || { echo "no corvala-cli in $build/run" >&2; exit 2; }
[[ -d $fixtures ]] || { echo "no fixtures in $fixtures" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" init "$work/app" >/dev/null
mkdir -p "$work/old/Data"
runs=0
failures=0

check() { # label, command...
    local label=$1
    shift
    runs=$((runs + 1))
    local rc=0
    # 60 s and 1 GB of address space: a healthy file of a few MB needs a
    # fraction of either.
    (ulimit -v 1048576 && timeout 60 "$@") >"$work/out" 2>"$work/err" || rc=$?
    local printed
    printed=$(wc -c <"$work/err")
    if [[ $rc -eq 124 || $rc -ge 128 ]]; then
        echo "FAILED ($label): ran away or crashed (exit $rc)"
        failures=$((failures + 1))
    elif [[ $printed -gt 4096 ]]; then
        echo "FAILED ($label): printed $printed bytes to stderr"
        failures=$((failures + 1))
    elif [[ $rc -ne 0 && $printed -eq 0 ]]; then
        echo "FAILED ($label): refused without a word"
        failures=$((failures + 1))
    fi
}

for fixture in "$fixtures"/*.mdb; do
    size=$(stat -c %s "$fixture")
    name=$(basename "$fixture" .mdb)
    for ((cut = 4096; cut < size; cut += 4096)); do
        for at in $cut $((cut - 1000)); do
            head -c "$at" "$fixture" >"$work/cut.mdb"
            check "$name cut at $at" "$cli" import "$work/app" "$work/cut.mdb" --list 默认名单
        done
    done
    for ((seed = 1; seed <= flips; seed++)); do
        python3 - "$fixture" "$work/old/Data/Corvadata.mdb" "$seed" <<'PY'
import random, sys
data = bytearray(open(sys.argv[1], 'rb').read())
random.seed(int(sys.argv[3]))
for _ in range(random.randrange(1, 400)):
    at = random.randrange(4096, len(data))
    data[at:at + 8] = bytes(random.randrange(256) for _ in range(8))
open(sys.argv[2], 'wb').write(data)
PY
        check "$name flipped, seed $seed (import)" "$cli" import "$work/app" "$work/old/Data/Corvadata.mdb" --list 默认名单
        rm -rf "$work/new"
        check "$name flipped, seed $seed (migrate)" "$cli" migrate "$work/old" "$work/new"
    done
done
echo "$runs runs, $failures failed"
[[ $failures -eq 0 ]]
