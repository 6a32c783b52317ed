#!/usr/bin/env bash
# Installs what the programs need (Debian 12 packages) and builds them into build/.
#   setup.sh          the programs and the private MariaDB server
#   setup.sh --tests  also what the tests and benchmarks need, and builds them too
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
with_tests=0
[ "${1:-}" != "--tests" ] || with_tests=1

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev libmariadb-dev libsodium-dev qtkeychain-qt6-dev libcurl4-openssl-dev
          libgsf-1-dev mariadb-server mariadb-client fonts-wqy-microhei)
# GoogleTest's CMake package lists GoogleMock's libraries too, so both are needed. The
# remember-password tests start a private session bus and secret store; the web tests make
# a self-signed certificate with openssl; the workbook tests check our files with Python's
# xlrd and read a file written by Perl's Spreadsheet::WriteExcel.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev dbus-daemon gnome-keyring openssl
               python3-xlrd libspreadsheet-writeexcel-perl)
[ "$with_tests" = 0 ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  # The distribution's MariaDB service must not start: we run a private server. The
  # policy file goes again however the installation ends.
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    trap '$sudo rm -f /usr/sbin/policy-rc.d' EXIT
    printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null
    $sudo chmod +x /usr/sbin/policy-rc.d
  fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive ${sudo:+$sudo -E} apt-get -o DPkg::Lock::Timeout=900 install -y -q "${missing[@]}"
fi

if [ "$with_tests" = 1 ]; then
  options=(-DSTAFF_BUILD_TESTS=ON -DSTAFF_BUILD_BENCH=ON)
else
  options=(-DSTAFF_BUILD_TESTS=OFF -DSTAFF_BUILD_BENCH=OFF)
fi
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$root/build"
