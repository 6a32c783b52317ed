#!/usr/bin/env bash
# Installs, builds and runs every test against a throw-away private MariaDB server.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
bash "$here/setup.sh" --tests

export STAFF_DB_DIR=$(mktemp -d /tmp/staffdb.XXXXXX)
# The tests' own server: 10245 unless a server already listens there.
port=10245
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
export STAFF_DB_PORT=$port STAFF_DB_FAST=1 STAFF_DB_TEST=1
cleanup() { bash "$here/db-stop.sh"; rm -rf "$STAFF_DB_DIR"; }
trap cleanup EXIT
bash "$here/db-start.sh" "$STAFF_DB_DIR" >/dev/null
export STAFF_TEST_CONNECTION_INI=$STAFF_DB_DIR/connection.ini

cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 300

# The workbook reader's own sanitizer build and mutation test.
bash "$here/office-fuzz.sh"
