# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers the real-window checks share. Inside their virtual X screen they
# read $out (the screenshot folder), $app (the run folder, the current
# folder) and $pid (the program under test); outside it they prepare
# $build, $shots and $work.

shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }

waitFor() { # window title, seconds
    local tries=$(($2 * 5))
    for _ in $(seq 1 "$tries"); do
        xdotool search --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

fail() {
    echo "FAILED: $1" >&2
    shot failed
    kill "$pid" 2>/dev/null || true
    exit 1
}

visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

waitVisible() { # window title, seconds
    local tries=$(($2 * 5))
    for _ in $(seq 1 "$tries"); do
        visible "$1" && return 0
        sleep 0.2
    done
    return 1
}

dismissNotice() { # the sound notice of a machine without sound, when it showed
    if xdotool search --name "^提示" >/dev/null 2>&1; then
        xdotool key Return
        sleep 1
    fi
}

waitPastNotices() { # window title: answers each sound notice until that window shows (20 s)
    for _ in $(seq 1 100); do
        if visible "^提示"; then
            sleep 0.5
            xdotool key Return
            sleep 1
        fi
        visible "$1" && return 0
        sleep 0.2
    done
    return 1
}

openByKey() { # hot key, window title: presses the key until the window shows (4 tries of 5 s);
    # a loaded machine may still be settling the main window, and a late
    # notice (no sound device) would take the key
    for _ in 1 2 3 4; do
        if visible "^提示"; then xdotool key Return; sleep 0.5; fi
        xdotool key "$1"
        waitFor "$2" 5 && return 0
    done
    return 1
}

startProgram() { # log file name, program arguments...
    HOME="$app/../home" ./corvala "${@:2}" >"$out/$1" 2>&1 &
    pid=$!
}

stopProgram() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# ---- outside the virtual screen

prepareShots() { # default folder name, build folder, screenshot folder or ""
    build=$(cd "$2" && pwd)
    shots=${3:-$build/xvfbcheck-$1}
    mkdir -p "$shots"
    shots=$(cd "$shots" && pwd)
    rm -f "$shots"/*.png
}

makeWork() { # a scratch folder, gone when the script ends
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

prepareApp() { # sound (null: a silent device; none: no device), run-folder items...
    local sound=$1
    shift
    rm -rf "$work/app" "$work/home"
    mkdir -p "$work/app" "$work/home"
    if [[ $sound == null ]]; then
        printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
    else
        printf 'pcm.!default {\n    type hw\n    card 99\n}\n' >"$work/home/.asoundrc"
    fi
    for item in "$@"; do
        if [[ -e "$build/run/$item" ]]; then
            cp -r "$build/run/$item" "$work/app/"
        fi
    done
}

onScreen() { # WIDTHxHEIGHT, arguments of the script's inner part...
    xvfb-run -a -s "-screen 0 ${1}x24" "$0" --inner "${@:2}"
}
