#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Locks the screen of the real program over an open draw on a virtual X
# screen, tries to leave the lock with Esc, Alt+F4, a hot key, a click and a
# wrong password (it must stay), then unlocks it with the (empty) password.
#
#   tools/xvfbcheck/xvfb-lock-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a step did not happen.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
    waitFor() { # window title, seconds
        local tries=$(($2 * 5))
        for _ in $(seq 1 "$tries"); do
            xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
            sleep 0.2
        done
        return 1
    }
    locked() { xdotool search --onlyvisible --name "^屏幕保护$" >/dev/null 2>&1; }
    fail() {
        echo "FAILED: $1" >&2
        shot failed
        kill "$pid" 2>/dev/null || true
        exit 1
    }
    cd "$app"
    HOME="$app/../home" ./corvala >"$out/corvala.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --name "^提示" >/dev/null 2>&1; then
            sleep 0.5
            xdotool key Return
            sleep 1
        fi
        xdotool search --onlyvisible --name "朔弦全能抽奖软件" >/dev/null 2>&1 && break
        sleep 0.2
    done
    waitFor "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    xdotool key ctrl+o
    waitFor "操作提示" 5 || fail "Ctrl+O opened nothing"
    xdotool key Return
    sleep 2
    shot 01-draw-open
    xdotool key ctrl+l
    waitFor "^屏幕保护$" 5 || fail "Ctrl+L showed no lock"
    sleep 1
    shot 02-locked
    xdotool key Escape
    sleep 0.5
    locked || fail "Esc left the lock"
    xdotool key alt+F4
    sleep 0.5
    locked || fail "Alt+F4 left the lock"
    xdotool key ctrl+q
    sleep 0.5
    xdotool search --onlyvisible --name "^提示$" >/dev/null 2>&1 && fail "Ctrl+Q reached the main window"
    xdotool key ctrl+o F5 space
    xdotool mousemove 20 20 click 1
    sleep 0.5
    locked || fail "a hot key or a click left the lock"
    shot 03-still-locked
    xdotool type --delay 50 "wrong"
    xdotool key Return
    waitFor "^提示$" 5 || fail "a wrong password said nothing"
    sleep 0.5
    shot 04-wrong-password
    xdotool key Return
    sleep 0.5
    locked || fail "the wrong password left the lock"
    shot 05-after-wrong
    # Both passwords are empty here: the empty entry unlocks.
    xdotool key Return
    sleep 1
    locked && fail "the right password did not unlock"
    shot 06-unlocked
    kill "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck-lock}
size=${3:-1920x1080}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home"
printf 'pcm.!default {\n    type hw\n    card 99\n}\n' >"$work/home/.asoundrc"
for item in corvala Help Media Music Prize Skins Template; do
    if [[ -e "$build/run/$item" ]]; then
        cp -r "$build/run/$item" "$work/app/"
    fi
done

xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$work/app" "$shots"
echo "Screenshots in $shots"
