#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need,
# when they are missing (with sudo when not root).
set -euo pipefail

# qt6-translations-l10n: Qt's own texts (standard buttons, file and printer
# dialogs) in German.
packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-translations-l10n libgtest-dev libgmock-dev
          clang libclang-rt-14-dev xvfb xauth fonts-dejavu-core ccache)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
