#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: only packages that are not installed yet are fetched.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-mixer-dev libvorbis-dev libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libstb-dev
  fonts-dejavu-core libcpp-httplib-dev libnotify-dev libtinygltf-dev
  libglib2.0-dev dbus-daemon tzdata
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
