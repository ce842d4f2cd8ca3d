#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages corvala builds, runs and tests with.
# Does nothing when everything is present; refreshes the package lists only
# when something has to be installed.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6sql6-sqlite qt6-qpa-plugins qt6-image-formats-plugins
    qt6-translations-l10n
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-alsa
    libfreexl-dev libminizip-dev libexpat1-dev libxlsxwriter-dev libgsf-1-dev mdbtools-dev
    libsodium-dev libsqlite3-dev libgif-dev
    libmicrohttpd-dev libqrencode-dev chromium
    fonts-wqy-microhei fonts-noto-cjk fonts-hanazono
    cups printer-driver-cups-pdf
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-apps imagemagick sqlite3
    poppler-utils
    dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
