#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows the object inspector on a few scene elements on a virtual X screen
# (with a colour drop-down open), then each of its three editor dialogs over
# it, and keeps a screenshot of every step at 1920x1080 and 1024x768.
#
#   tools/xvfbcheck/xvfb-inspector-check.sh BUILD_DIR [SHOT_DIR]
#
# Uses the test program tests/inspector_showcase of the build. Needs
# xvfb-run, xdotool, xwd and ImageMagick; run by hand, not by ctest. Exits
# non-zero when a window did not show.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    showcase=$2
    out=$3
    tag=$4
    step() { # mode, window title, shot name
        "$showcase" "$1" >"$out/$3.log" 2>&1 &
        pid=$!
        waitFor "$2" 15 || fail "$2 never showed ($1)"
        sleep 1.5
        shot "$3"
        stopProgram
    }
    step inspector "编辑元件属性" "$tag-01-inspector"
    step text "文本编辑器" "$tag-02-text-editor"
    step colors "灯光颜色编辑器" "$tag-03-color-items"
    step effect "字体特效设置" "$tag-04-font-effect"
    step gradient "编辑元件属性" "$tag-05-colour-under-gradient"
    exit 0
fi

prepareShots inspector "${1:?usage: $0 BUILD_DIR [SHOT_DIR]}" "${2:-}"
showcase="$build/tests/inspector_showcase"
[[ -x "$showcase" ]] || { echo "build the target inspector_showcase first" >&2; exit 1; }

for size in 1920x1080 1024x768; do
    onScreen "$size" "$showcase" "$shots" "$size"
done
echo "Screenshots in $shots"
