#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the player window over the draw screen in the real program on a
# virtual X screen, plays a shipped tune through it from the keyboard, keeps
# screenshots and measures the program's CPU with the player shown and with
# it hidden while the music plays.
#
#   tools/xvfbcheck/xvfb-player-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT] [SECONDS]
#
# BUILD_DIR is a build tree whose run/ folder holds corvala and its media.
# ALSA's null device swallows sound faster than it plays, so the music would
# race to its end; here ALSA has no device at all and the player falls back to
# its silent sink, which keeps real time (the program says once that there is
# no sound device). CORVALA_SOUND=null uses the null device instead.
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a step did not happen.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    seconds=$4
    # shot, waitFor and fail; they use $out and $pid.
    source "$(dirname "$0")/xvfb-common.sh"
    ticks() { # user + system clock ticks so far: the whole program, its user-interface thread
        awk '{ printf "%d ", $14 + $15 }' "/proc/$pid/stat"
        awk '{ print $14 + $15 }' "/proc/$pid/task/$pid/stat"
    }
    cpu() { # percent of one core over the given seconds: "whole% ui%"
        local t0 t1
        t0=$(ticks)
        sleep "$1"
        t1=$(ticks)
        awk -v a="$t0" -v b="$t1" -v s="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN {
            split(a, x, " "); split(b, y, " ");
            printf "%.2f%% (user-interface thread %.2f%%)", (y[1] - x[1]) * 100 / hz / s, (y[2] - x[2]) * 100 / hz / s }'
    }
    cd "$app"
    HOME="$app/../home" ./corvala >"$out/corvala.log" 2>&1 &
    pid=$!
    # Without a sound device the program says so once, before its main
    # window shows; that box takes Return.
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --name "^提示" >/dev/null 2>&1; then
            sleep 0.5
            shot 00-audio-message
            xdotool key Return
            sleep 1
        fi
        xdotool search --onlyvisible --name "朔弦全能抽奖软件" >/dev/null 2>&1 && break
        sleep 0.2
    done
    waitFor "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    # The sample data opens a task: the draw screen behind the player.
    xdotool key ctrl+o
    waitFor "操作提示" 5 || fail "Ctrl+O opened nothing"
    xdotool key Return
    sleep 2
    # The task's background music is not what is measured here.
    xdotool key ctrl+End
    sleep 1
    xdotool key ctrl+Prior
    waitFor "^播放器$" 5 || fail "the ShowPlayer key showed no player"
    sleep 1
    shot 01-player-stopped
    # Loop chosen before any file: the tune then plays through the whole
    # measurement. The loop button sits at (445, 62), 30 x 23, partly under
    # the volume-up button; its own face is on the skin at (462, 65).
    xdotool mousemove $((270 + 468)) $((243 + 73)) click 1
    sleep 0.5
    # The MusicOpen key works from the player window too (its keys reach the
    # main window); the open dialog takes the path typed into it.
    xdotool key ctrl+Insert
    waitFor "^打开$" 5 || fail "the MusicOpen key opened no file dialog"
    sleep 1
    shot 02-open-dialog
    xdotool type --delay 20 "$app/Music/demo.mp3"
    xdotool key Return
    sleep 2
    shot 03-playing-a
    sleep 0.7
    shot 04-playing-b
    shown=$(cpu "$seconds")
    shot 05-playing-after-measure
    # Closing hides the window; the music goes on.
    # Its close button sits at (473, 3), 28 x 28, in the window placed at (270, 243).
    xdotool mousemove $((270 + 487)) $((243 + 17)) click 1
    sleep 1
    xdotool search --onlyvisible --name "^播放器$" >/dev/null 2>&1 && fail "the close button left the player shown"
    hidden=$(cpu "$seconds")
    shot 06-player-hidden
    # Shown again, the window is dragged by its skin (below the position bar).
    xdotool key ctrl+Prior
    waitVisible "^播放器$" 5 || fail "the ShowPlayer key did not show the player again"
    wid=$(xdotool search --onlyvisible --name "^播放器$" | head -1)
    xdotool mousemove $((270 + 300)) $((243 + 290)) mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove $((270 + 300 + step * 20)) $((243 + 290 + step * 10))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 0.5
    shot 07-dragged
    moved=$(xdotool getwindowgeometry "$wid" | awk '/Position/ { print $2 }')
    [[ "$moved" == "370,293" ]] || fail "dragging the skin left the player at $moved"
    echo "CPU of corvala over ${seconds}s while music plays: player shown ${shown}, player hidden ${hidden}" \
        | tee "$out/cpu.txt"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT] [SECONDS]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck-player}
size=${3:-1920x1080}
seconds=${4:-20}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home"
if [[ "${CORVALA_SOUND:-}" == null ]]; then
    printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
else
    printf 'pcm.!default {\n    type hw\n    card 99\n}\n' >"$work/home/.asoundrc"
fi
for item in corvala Help Media Music Prize Skins Template; do
    if [[ -e "$build/run/$item" ]]; then
        cp -r "$build/run/$item" "$work/app/"
    fi
done
# A plain name to type into the file dialog.
cp "$work/app/Music/背景音乐1.mp3" "$work/app/Music/demo.mp3"

xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$work/app" "$shots" "$seconds"
echo "Screenshots in $shots"
