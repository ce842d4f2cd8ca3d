#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a whole sample draw in the real program on a virtual X screen, from the
# keyboard only (no click first), and keeps screenshots of every step.
#
#   tools/xvfbcheck/xvfb-draw-check.sh BUILD_DIR [SHOT_DIR]
#   tools/xvfbcheck/xvfb-draw-check.sh --installed WORK_DIR SHOT_DIR
#
# BUILD_DIR is a build tree whose run/ folder holds corvala and its media.
# With --installed, WORK_DIR/run/corvala is a link to an installed program,
# whose data then live in WORK_DIR/home/.local/share/corvala.
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a step did not happen.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    # shot, waitFor and fail; they use $out and $pid.
    source "$(dirname "$0")/xvfb-common.sh"
    cd "$app"
    # ALSA's null device stands in for a sound card, so the program starts as
    # on a machine with sound: straight into the main window.
    HOME="$app/../home" XDG_DATA_HOME="$app/../home/.local/share" ./corvala >"$out/corvala.log" 2>&1 &
    pid=$!
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    # Leave time for the splash to go and the window to take the focus.
    sleep 2
    # Should the sound device fail after all, the program says so once; that
    # box takes Return.
    if xdotool search --name "^提示" >/dev/null 2>&1; then
        shot 00-audio-message
        xdotool key Return
        sleep 1
    fi
    shot 01-start
    xdotool key ctrl+o
    waitFor "操作提示" 5 || fail "Ctrl+O before any click opened nothing"
    shot 02-sample-data-tip
    # The default button makes the sample data.
    xdotool key Return
    sleep 1.5
    shot 03-task-open
    # Three sample prizes of one round each: start, stop, go on.
    for round in 1 2 3; do
        xdotool key space
        sleep 1
        shot "1${round}-rolling"
        xdotool key space
        sleep 1
        shot "1${round}-stopped"
        xdotool key space
        sleep 1.5
    done
    shot 20-winner-window
    sleep 2
    shot 21-winner-window-scrolled
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

if [[ "${1:-}" == "--installed" ]]; then
    work=$2
    shots=$3
    mkdir -p "$work/home"
    printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --inner "$work/run" "$shots"
    history="$work/home/.local/share/corvala/History.txt"
else
build=${1:?usage: $0 BUILD_DIR [SHOT_DIR]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh installation: the program and its media, no settings, prizes,
# database or history.
mkdir -p "$work/app" "$work/home"
printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
for item in corvala Help Media Music Prize Skins Template; do
    if [[ -e "$build/run/$item" ]]; then
        cp -r "$build/run/$item" "$work/app/"
    fi
done

xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --inner "$work/app" "$shots"

history="$work/app/History.txt"
fi
[[ -f "$history" ]] || { echo "FAILED: no History.txt" >&2; exit 1; }
text=$(iconv -f GB18030 -t UTF-8 "$history" | tr -d '\r')
rounds=$(grep -c "批次:" <<<"$text" || true)
winners=$(grep -cE '^ [0-9]{6}$' <<<"$text" || true)
echo "History.txt: $rounds rounds, $winners winners"
[[ "$rounds" == 3 && "$winners" == 15 ]] || { echo "FAILED: expected 3 rounds and 15 winners" >&2; exit 1; }
echo "Screenshots in $shots"
