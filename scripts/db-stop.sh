#!/usr/bin/env bash
# Stops the private MariaDB server started by db-start.sh (same STAFF_DB_DIR).
set -uo pipefail
base=${STAFF_DB_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/staff-records/mariadb}
pid_file=$base/mysqld.pid
[ -f "$pid_file" ] || exit 0
pid=$(cat "$pid_file")
kill "$pid" 2>/dev/null || exit 0
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || exit 0
  sleep 0.5
done
kill -9 "$pid" 2>/dev/null
exit 0
