#!/usr/bin/env bash
# Installs the Debian packages Kestrin needs to build, test and run, when missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
    libsodium-dev
    qt6-svg-dev libxlsxwriter-dev fonts-liberation2 poppler-utils unzip
    libvmime-dev libzip-dev python3-aiosmtpd desktop-file-utils
    openssl ca-certificates
    xvfb xauth oxygen-icon-theme
    clang lld
    lintian
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
