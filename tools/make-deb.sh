#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of corvala in a clean Release tree.
#
#   tools/make-deb.sh [BUILD_DIR]        (default: build-deb)
#
# The package lands in BUILD_DIR; its path is printed last. Library
# dependencies are derived by dpkg-shlibdeps (dpkg-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
./tools/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCORVALA_BUILD_TESTS=OFF -DCORVALA_BUILD_BENCH=OFF "${launcher[@]}"
# A fresh run folder: media only, no settings or database from a trial run.
rm -rf "$build/run/Data" "$build"/run/*.ini "$build/run/prizes.cfg" "$build/run/History.txt"
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/corvala_*.deb | head -n1)
dpkg-deb --info "$deb" | sed -n '/Depends/p'
echo "$deb"
