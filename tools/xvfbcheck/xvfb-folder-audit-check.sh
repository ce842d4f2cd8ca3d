#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files that contradict the stored winners, in the real program on a virtual
# X screen: a prize file whose drawn count of 二等奖 was set back to 0 is
# named at start and refused when a task opens (Ctrl+O); a 0-byte database
# beside a prize file and a history that record winners is reported and the
# program ends without making a new one.
#
#   tools/xvfbcheck/xvfb-folder-audit-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a step did not happen.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    cd "$app"
    # 1. The prize file that no longer matches the winners. A machine without
    # sound shows its notice first: every notice is kept as a screenshot.
    startProgram corvala-prizes.log
    notices=0
    for _ in $(seq 1 100); do
        if visible "^提示"; then
            sleep 1
            notices=$((notices + 1))
            shot "01-start-notice-$notices"
            xdotool key Return
            sleep 1.5
            continue
        fi
        [[ $notices -gt 0 ]] && visible "朔弦全能抽奖软件" && break
        sleep 0.2
    done
    [[ $notices -gt 0 ]] || fail "no message at start about the prize file"
    sleep 2
    xdotool key ctrl+o
    waitVisible "^提示" 10 || fail "Ctrl+O opened a task on a refused prize file without a word"
    sleep 1
    shot 02-task-refused
    xdotool key Return
    sleep 1
    stopProgram
    # 2. The database emptied beside winners recorded elsewhere: each notice
    # is answered until the program ends.
    : >"$app/Data/Corvadata.db"
    rm -f "$app/Data/Corvadata.db-wal" "$app/Data/Corvadata.db-shm"
    startProgram corvala-empty-db.log
    notices=0
    for _ in $(seq 1 150); do
        kill -0 "$pid" 2>/dev/null || break
        if visible "^提示"; then
            sleep 1
            notices=$((notices + 1))
            shot "03-start-notice-$notices"
            xdotool key Return
            sleep 1.5
        fi
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && fail "the program went on without its database"
    [[ -s "$app/Data/Corvadata.db" ]] && fail "a new database was made over the empty one"
    exit 0
fi

prepareShots folder-audit "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
cli="$work/app/corvala-cli"
"$cli" init "$work/app" --sample-data >/dev/null
"$cli" draw "$work/app" --prize 1 --rounds 1 >"$shots/draw.txt"
"$cli" ini set "$work/app/prizes.cfg" 二等奖 Accumul 0
"$cli" verify "$work/app" >"$shots/verify.txt" 2>&1 && { echo "FAILED: verify passed a changed prize file" >&2; exit 1; }

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
