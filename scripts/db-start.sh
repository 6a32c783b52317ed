#!/usr/bin/env bash
# Starts the private MariaDB server of the staff-records programs and prepares database
# userzu in it. It never touches a system MariaDB: its own data folder, socket and
# options (--no-defaults), listening on 127.0.0.1 only. Running it again is harmless.
#
#   db-start.sh [folder for connection.ini]
# Environment: STAFF_DB_DIR (data folder; default: the user's data directory),
#              STAFF_DB_PORT (default 10245), STAFF_DB_FAST=1 (no fsync: for tests).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
ini_dir=${1:-$root/build/bin}
base=${STAFF_DB_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/staff-records/mariadb}
port=${STAFF_DB_PORT:-10245}
db_user=staffdesk
db_password=vexa
me=$(id -un)
data=$base/data
socket=$base/mysqld.sock
mkdir -p "$base" "$ini_dir"

client() { mariadb --no-defaults --protocol=socket --socket="$socket" -u"$me" "$@"; }

if [ ! -d "$data/mysql" ]; then
  mariadb-install-db --no-defaults --datadir="$data" --user="$me" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
    --skip-test-db >"$base/install.log" 2>&1 || { cat "$base/install.log" >&2; exit 1; }
fi

if ! mariadb-admin --no-defaults --protocol=socket --socket="$socket" -u"$me" ping >/dev/null 2>&1; then
  options=()
  if [ "${STAFF_DB_FAST:-0}" = 1 ]; then
    options+=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --sync-binlog=0)
  fi
  setsid mariadbd --no-defaults --datadir="$data" --user="$me" \
    --bind-address=127.0.0.1 --port="$port" --socket="$socket" \
    --pid-file="$base/mysqld.pid" --log-error="$base/error.log" \
    --innodb-buffer-pool-size=128M --max-connections=500 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    "${options[@]}" </dev/null >/dev/null 2>&1 &
  for _ in $(seq 1 120); do
    if mariadb-admin --no-defaults --protocol=socket --socket="$socket" -u"$me" ping >/dev/null 2>&1; then
      break
    fi
    sleep 0.5
  done
  mariadb-admin --no-defaults --protocol=socket --socket="$socket" -u"$me" ping >/dev/null 2>&1 || {
    echo "the private MariaDB server did not start; see $base/error.log" >&2
    tail -n 20 "$base/error.log" >&2 || true
    exit 1
  }
fi

# The application user may work in userzu and in the throw-away test databases.
client <<SQL
CREATE DATABASE IF NOT EXISTS userzu CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE USER IF NOT EXISTS '$db_user'@'127.0.0.1' IDENTIFIED BY '$db_password';
CREATE USER IF NOT EXISTS '$db_user'@'localhost' IDENTIFIED BY '$db_password';
GRANT ALL PRIVILEGES ON \`userzu\`.* TO '$db_user'@'127.0.0.1', '$db_user'@'localhost';
GRANT ALL PRIVILEGES ON \`userzu\\_test\\_%\`.* TO '$db_user'@'127.0.0.1', '$db_user'@'localhost';
SQL
client userzu <"$root/db/schema.sql"

umask 077
cat >"$ini_dir/connection.ini" <<INI
[mysql]
host=127.0.0.1
port=$port
user=$db_user
password=$db_password
database=userzu
INI
echo "private MariaDB on 127.0.0.1:$port (data in $base)"
