#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libcairo2-dev libpng-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev ca-certificates
  libglib2.0-dev dbus-daemon
  fonts-dejavu-core fonts-dejavu-extra tzdata
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth gdb
)

# One query for all of them: dpkg-query names only the packages it knows, so the
# missing ones are those not reported as installed.
installed="$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null \
  | awk '$2 == "installed" { print $1 }' || true)"
declare -A have=()
while read -r name; do
  [ -n "$name" ] && have["$name"]=1
done <<<"$installed"
missing=()
for p in "${packages[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
