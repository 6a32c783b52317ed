#!/usr/bin/env bash
# Installs what the programs need (Debian 12 packages) and builds them into build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev libmariadb-dev mariadb-server mariadb-client
          libcurl4-openssl-dev libsodium-dev qtkeychain-qt6-dev
          libfreexl-dev libgsf-1-dev fonts-wqy-microhei
          libgtest-dev libgmock-dev libbenchmark-dev
          python3-xlrd libspreadsheet-writeexcel-perl
          dbus-daemon gnome-keyring)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  # The distribution's MariaDB service must not start: we run a private server.
  policy_added=0
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null
    $sudo chmod +x /usr/sbin/policy-rc.d
    policy_added=1
  fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive ${sudo:+$sudo -E} apt-get install -y -q "${missing[@]}"
  [ "$policy_added" = 0 ] || $sudo rm -f /usr/sbin/policy-rc.d
fi

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build"
