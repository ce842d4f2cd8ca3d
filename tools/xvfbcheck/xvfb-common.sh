# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers the real-window checks share inside their virtual X screen. They
# read $out (the screenshot folder) and $pid (the program under test).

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
