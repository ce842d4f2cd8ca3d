#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A verifiable draw in the real program on a virtual X screen: the commitment
# shown at task open, three rounds from the keyboard, the seed shown at the
# close, the winner manager with its check code ("校验码"); then corvala-cli
# checks the chain and redoes the rounds from the revealed seed.
#
#   tools/xvfbcheck/xvfb-verify-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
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
    startProgram corvala.log
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    sleep 2
    dismissNotice
    xdotool key ctrl+o
    sleep 2
    shot 01-commitment
    xdotool key Return
    sleep 1
    shot 02-task-open
    for round in 1 2 3; do
        xdotool key space
        sleep 1
        xdotool key space
        sleep 1
        shot "1${round}-stopped"
        xdotool key space
        sleep 1.5
    done
    shot 20-after-last-round
    xdotool key Escape
    sleep 1.5
    shot 21-reveal
    xdotool key Return
    sleep 1
    openByKey ctrl+z "中奖名单管理" || fail "Ctrl+Z opened no winner list manager"
    sleep 1
    shot 30-winner-manager
    stopProgram
    exit 0
fi

prepareShots verify "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-data >/dev/null
"$work/app/corvala-cli" ini set "$work/app/config.ini" %General% VerifiableDraw 1

onScreen "$size" "$work/app" "$shots"
"$work/app/corvala-cli" verify "$work/app" | tee "$shots/verify.txt"
seed=$(python3 -c 'import json,glob,sys; print(json.load(open(glob.glob(sys.argv[1] + "/Data/抽奖验证-*.json")[0]))["seed"])' "$work/app")
"$work/app/corvala-cli" verify "$work/app" --seed "$seed" | tee -a "$shots/verify.txt"
"$work/app/corvala-cli" log "$work/app" >"$shots/log.txt"
echo "Screenshots in $shots"
