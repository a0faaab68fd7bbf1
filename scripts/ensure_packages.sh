#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl1-mesa-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libusb-dev
  fonts-noto-cjk qt6-translations-l10n
  clang libclang-rt-14-dev
  xvfb xauth
  ser2net
  ccache mold
  dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "[setup] all required Debian packages are installed"
  exit 0
fi

echo "[setup] installing missing Debian packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "[setup] error: missing packages (${missing[*]}) and no root rights or sudo to install them." >&2
    echo "[setup] install them as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
if ! "${sudo_cmd[@]}" apt-get update -qq; then
  echo "[setup] error: apt-get update failed; check the network or the package sources." >&2
  exit 1
fi
if ! DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "[setup] error: could not install: ${missing[*]}" >&2
  exit 1
fi
echo "[setup] packages installed"
