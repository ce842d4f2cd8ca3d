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

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    source "$(dirname "$0")/xvfb-common.sh"
    cd "$app"
    HOME="$app/../home" ./corvala >"$out/corvala.log" 2>&1 &
    pid=$!
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    sleep 2
    if xdotool search --name "^提示" >/dev/null 2>&1; then
        xdotool key Return
        sleep 1
    fi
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
    opened=no
    for _ in 1 2 3 4; do
        xdotool key ctrl+z
        if waitFor "中奖名单管理" 5; then opened=yes; break; fi
    done
    [[ $opened == yes ]] || fail "Ctrl+Z opened no winner list manager"
    sleep 1
    shot 30-winner-manager
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck-verify}
size=${3:-1920x1080}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home"
printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
for item in corvala corvala-cli Help Media Music Prize Skins Template; do
    if [[ -e "$build/run/$item" ]]; then
        cp -r "$build/run/$item" "$work/app/"
    fi
done
"$work/app/corvala-cli" init "$work/app" --sample-data >/dev/null
"$work/app/corvala-cli" ini set "$work/app/config.ini" %General% VerifiableDraw 1

xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$work/app" "$shots"
"$work/app/corvala-cli" verify "$work/app" | tee "$shots/verify.txt"
seed=$(python3 -c 'import json,glob,sys; print(json.load(open(glob.glob(sys.argv[1] + "/Data/抽奖验证-*.json")[0]))["seed"])' "$work/app")
"$work/app/corvala-cli" verify "$work/app" --seed "$seed" | tee -a "$shots/verify.txt"
"$work/app/corvala-cli" log "$work/app" >"$shots/log.txt"
echo "Screenshots in $shots"
