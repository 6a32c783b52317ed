#!/usr/bin/env bash
# Starts the private MariaDB server of the staff-records programs and prepares database
# userzu in it, bringing an existing one up to date (db-upgrade.sh). It never touches a
# system MariaDB: its own data folder, socket and options (--no-defaults), listening on
# 127.0.0.1 only. Running it again is harmless.
#
#   db-start.sh [folder for connection.ini]
# Environment: STAFF_DB_DIR (data folder; default: the user's data directory),
#              STAFF_DB_PORT (default 10245), STAFF_DB_FAST=1 (no fsync: for tests),
#              STAFF_DB_TEST=1 (the user may also make the tests' throw-away databases),
#              STAFF_DB_PASSWORD (the application user's password; default: the one
#              connection.ini already holds, else a new random one),
#              STAFF_DB_OPTIONS (further mariadbd options, split at blanks; they come
#              last, so they override ours: STAFF_DB_OPTIONS="--innodb-buffer-pool-size=1G").
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
ini_dir=${1:-$root/build/bin}
base=${STAFF_DB_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/staff-records/mariadb}
port=${STAFF_DB_PORT:-10245}
db_user=staffdesk
me=$(id -un)
data=$base/data
socket=$base/mysqld.sock
mkdir -p "$base" "$ini_dir"
ini=$ini_dir/connection.ini

# Every installation has a password of its own, kept only in connection.ini.
db_password=${STAFF_DB_PASSWORD:-}
if [ -z "$db_password" ] && [ -f "$ini" ]; then
  db_password=$(sed -n 's/^[[:space:]]*password[[:space:]]*=[[:space:]]*//p' "$ini" | tr -d '\r' | head -n 1)
fi
# The password that earlier versions gave every installation is replaced as well; copy the
# new connection.ini to the machines that run the other programs.
if [ -z "$db_password" ] || [ "$db_password" = vexa ]; then
  db_password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')
fi
case $db_password in
  *\'*|*\\*) echo "STAFF_DB_PASSWORD must hold no quote or backslash" >&2; exit 1 ;;
esac

client() { mariadb --no-defaults --protocol=socket --socket="$socket" -u"$me" "$@"; }

# The server's temporary files go to a folder of its own: at its start a server deletes
# every temporary table file it finds in its temporary folder, and in /tmp those would be
# the files of other MariaDB servers on this computer (the system's, the tests' own).
tmp=$base/tmp
mkdir -p "$tmp"

if [ ! -d "$data/mysql" ]; then
  mariadb-install-db --no-defaults --datadir="$data" --tmpdir="$tmp" --user="$me" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
    --skip-test-db >"$base/install.log" 2>&1 || { cat "$base/install.log" >&2; exit 1; }
fi

if ! mariadb-admin --no-defaults --protocol=socket --socket="$socket" -u"$me" ping >/dev/null 2>&1; then
  options=()
  if [ "${STAFF_DB_FAST:-0}" = 1 ]; then
    options+=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --sync-binlog=0)
  fi
  read -r -a extra_options <<<"${STAFF_DB_OPTIONS:-}"
  # Sized for 5,000 accounts (a staff table each): the clock-in client asks every
  # table before each action, so every table must stay open and its definition cached;
  # with the defaults (2,000 and 400) the server reopens them on every look-up. The server
  # reserves two files per cached table for each cache instance: one instance keeps that
  # within the open-files limit an ordinary user may raise to. InnoDB's strict mode is off,
  # as MySQL 5 servers had it: a copy of their tables (mysqldump) then loads whole, also
  # tables in COMPACT rows whose widest row would not fit a page (many varchar(255) in
  # utf8), which the strict mode refuses. Sessions that want it strict say so themselves.
  setsid mariadbd --no-defaults --datadir="$data" --user="$me" \
    --bind-address=127.0.0.1 --port="$port" --socket="$socket" \
    --pid-file="$base/mysqld.pid" --log-error="$base/error.log" --tmpdir="$tmp" \
    --innodb-buffer-pool-size=128M --max-connections=500 \
    --table-open-cache=6000 --table-definition-cache=6000 --table-open-cache-instances=1 \
    --open-files-limit=16000 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --innodb-strict-mode=OFF \
    "${options[@]}" "${extra_options[@]}" </dev/null >/dev/null 2>&1 &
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

# A server that an earlier version of this script started runs strict still.
client <<<"SET GLOBAL innodb_strict_mode = OFF;"

# A copy of the earlier programs' database that was being loaded into userzu (mysqldump ...
# | mariadb, as the README says) but stopped before its end is not upgraded: the fixed
# tables the upgrade would make anew, or the accounts that were never loaded, would be
# served empty. Such a load leaves the tables it had not reached as they were and the one
# it stopped at dropped. So a database that holds tables must hold the four fixed ones, and
# a copy not yet upgraded (a fixed table without our id) some account where kaoqinbiao,
# liuyan or a staff table holds rows; once upgraded, which accounts it keeps is its users'
# business.
# A database with no table at all is a new one. Nothing is changed before this is known.
lacking=$(client --batch --skip-column-names <<'SQL'
SELECT GROUP_CONCAT(fixed.name ORDER BY fixed.name SEPARATOR ', ')
FROM (SELECT 'userer' AS name UNION ALL SELECT 'banben' UNION ALL SELECT 'kaoqinbiao' UNION ALL SELECT 'liuyan') fixed
WHERE EXISTS (SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'userzu')
  AND NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                  WHERE TABLE_SCHEMA = 'userzu' AND BINARY TABLE_NAME = fixed.name);
SQL
)
holding=""
if [ "$lacking" = NULL ] &&
   [ "$(client --batch --skip-column-names <<'SQL'
SELECT NOT EXISTS (SELECT 1 FROM userzu.userer)
   AND (SELECT COUNT(*) FROM information_schema.COLUMNS
        WHERE TABLE_SCHEMA = 'userzu' AND TABLE_NAME IN ('userer', 'liuyan', 'kaoqinbiao')
          AND BINARY COLUMN_NAME = 'id' AND EXTRA LIKE '%auto_increment%') < 3;
SQL
)" = 1 ]; then
  # userer of a copy not yet upgraded is empty: the other tables (banben aside, which a new database holds a row of)
  # that hold rows, each asked once.
  asks=$(client --batch --skip-column-names --raw <<'SQL'
SELECT CONCAT('SELECT ', QUOTE(TABLE_NAME), ' FROM DUAL WHERE EXISTS (SELECT 1 FROM `userzu`.`',
              REPLACE(TABLE_NAME, '`', '``'), '`);')
FROM information_schema.TABLES
WHERE TABLE_SCHEMA = 'userzu' AND TABLE_TYPE = 'BASE TABLE' AND BINARY TABLE_NAME NOT IN ('userer', 'banben')
ORDER BY TABLE_NAME;
SQL
)
  holding=$(client --batch --skip-column-names <<<"$asks" | sed ':a;N;$!ba;s/\n/, /g')
fi
if [ "$lacking" != NULL ] || [ -n "$holding" ]; then
  if [ "$lacking" != NULL ]; then
    echo "database userzu lacks tables that every database of the programs holds: $lacking" >&2
  else
    echo "database userzu: userer holds no accounts, while these tables hold rows: $holding" >&2
  fi
  echo "a copy loaded into it probably stopped before its end (the command that loaded it said why):" \
       "load the whole copy again, then run $0 again; nothing was changed" >&2
  exit 1
fi

# The application user may do in userzu what the programs do, nothing more; for the tests
# it may also make and drop their throw-away databases.
test_grant=""
if [ "${STAFF_DB_TEST:-0}" = 1 ]; then
  test_grant="GRANT ALL PRIVILEGES ON \`userzu\\_test\\_%\`.* TO '$db_user'@'127.0.0.1', '$db_user'@'localhost';"
fi
client <<SQL
CREATE DATABASE IF NOT EXISTS userzu CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE USER IF NOT EXISTS '$db_user'@'127.0.0.1';
CREATE USER IF NOT EXISTS '$db_user'@'localhost';
ALTER USER '$db_user'@'127.0.0.1' IDENTIFIED BY '$db_password';
ALTER USER '$db_user'@'localhost' IDENTIFIED BY '$db_password';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$db_user'@'127.0.0.1', '$db_user'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE ON \`userzu\`.* TO '$db_user'@'127.0.0.1', '$db_user'@'localhost';
$test_grant
SQL

umask 077
cat >"$ini" <<INI
[mysql]
host=127.0.0.1
port=$port
user=$db_user
password=$db_password
database=userzu
INI
chmod 600 "$ini"
# The fixed tables are made when missing and every table is brought up to date (also those
# of a database that the earlier programs made), as the owner of the server.
STAFF_DB_ADMIN_USER=$me STAFF_DB_ADMIN_PASSWORD="" STAFF_DB_ADMIN_SOCKET=$socket \
  bash "$here/db-upgrade.sh" "$ini_dir"
echo "private MariaDB on 127.0.0.1:$port (data in $base)"
