#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds corvala with its tests (warnings are errors)
# and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVALA_WERROR=ON -DCORVALA_BUILD_TESTS=ON \
    -DCORVALA_BUILD_BENCH=ON
cmake --build build-test
# The print tests print through a real CUPS queue; in CI they fail without it,
# elsewhere they say so and skip.
if ! ./tools/cups-pdf-queue.sh; then
    echo "test.sh: no CUPS PDF queue; the tests that print through CUPS will skip (or fail with CI=true)" >&2
fi
cd build-test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
