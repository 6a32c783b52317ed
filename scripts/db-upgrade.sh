#!/usr/bin/env bash
# Brings database userzu, as the earlier programs (or an older version of ours) left it, up
# to what the programs need, losing nothing: the fixed tables it lacks (db/schema.sql), the
# ids, keys, column sizes, defaults and engines its tables lack (db/upgrade.sql says why
# each is needed) and the grants the application user lacks (db/grants.sql). Every stored value and
# character set stays. Each change is printed; when there is nothing to change it says so.
#
# Each table is changed by one statement, whole or not at all. When something fails the
# script ends with the server's reason and a non-zero status: the tables named above the
# error are upgraded, the others are as they were, and running it again completes the
# upgrade. Stop the programs first: a table in use is waited for at most 60 seconds.
#
#   db-upgrade.sh [folder of connection.ini]     (default: build/bin, beside the programs)
# The database, host and port are those of connection.ini; the grants go to its user.
# Environment: STAFF_DB_ADMIN_USER (default root) and STAFF_DB_ADMIN_PASSWORD (default
#              none): an account that may alter the tables and grant;
#              STAFF_DB_ADMIN_SOCKET: the server's socket, to connect over it instead of
#              host and port (db-start.sh does, as the owner of its private server).
set -euo pipefail
shopt -s lastpipe
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
ini=${1:-$root/build/bin}/connection.ini
[ -f "$ini" ] || { echo "no connection.ini at $ini" >&2; exit 1; }

# connection.ini as UTF-8 lines (the programs also read it in UTF-16), without a
# byte-order mark or carriage returns.
ini_text() {
  case $(head -c 2 "$ini" | od -An -tx1 | tr -d ' \n') in
    fffe|feff) iconv -f UTF-16 -t UTF-8 "$ini" ;;
    *) cat "$ini" ;;
  esac | sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//'
}
# A key of section [mysql] as the programs read it: names in any case, the first value
# counts, blanks around it and enclosing quotes removed; empty when absent.
setting() {
  ini_text | awk -v key="$1" '
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    { line = trim($0) }
    line ~ /^\[/ { inside = tolower(trim(substr(line, 2, index(line, "]") - 2))) == "mysql"; next }
    !inside || line !~ /=/ || line ~ /^[;#]/ { next }
    {
      name = tolower(trim(substr(line, 1, index(line, "=") - 1)))
      value = trim(substr(line, index(line, "=") + 1))
      if (name != key || seen[name]++) next
      if (length(value) >= 2 && (substr(value, 1, 1) == "\"" || substr(value, 1, 1) == "'\''") &&
          substr(value, length(value), 1) == substr(value, 1, 1))
        value = substr(value, 2, length(value) - 2)
      print value
    }'
}
host=$(setting host); host=${host:-127.0.0.1}
port=$(setting port); port=${port:-10245}
app_user=$(setting user); app_user=${app_user:-staffdesk}
database=$(setting database); database=${database:-userzu}

# The administrator's password goes to the client in a file only we can read, never on
# its command line.
options=$(mktemp)
trap 'rm -f "$options"' EXIT
chmod 600 "$options"
option_value() { local v=${1//\\/\\\\}; printf '"%s"' "${v//\"/\\\"}"; }
{
  echo "[client]"
  echo "user=$(option_value "${STAFF_DB_ADMIN_USER:-root}")"
  [ -z "${STAFF_DB_ADMIN_PASSWORD:-}" ] || echo "password=$(option_value "$STAFF_DB_ADMIN_PASSWORD")"
} >"$options"
if [ -n "${STAFF_DB_ADMIN_SOCKET:-}" ]; then
  where=(--protocol=socket --socket="$STAFF_DB_ADMIN_SOCKET")
else
  where=(--protocol=tcp --host="$host" --port="$port")
fi
# One session reading SQL on its standard input and writing each row of its results as a
# line. Its mode is the programs' own: a value that does not fit fails instead of being cut,
# and a missing engine is not replaced by another. InnoDB's strict mode is off: it would
# refuse to rebuild a table that its server made when it still let a row's widest form
# exceed a page (COMPACT rows of many long columns), though every row it holds fits.
client() {
  { echo "SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION', innodb_strict_mode = OFF;"; cat; } |
    mariadb --defaults-file="$options" "${where[@]}" --default-character-set=utf8mb4 \
      --batch --skip-column-names --raw --skip-reconnect "$database"
}
sql_text() { local v=${1//\\/\\\\}; printf "'%s'" "${v//\'/\'\'}"; }

changes=0
fail() {
  echo "the upgrade of database $database stopped: each table is as it was or upgraded; run it again to complete it" >&2
  exit 1
}
# The lines a step prints are the changes it made.
report() {
  while IFS= read -r line; do
    echo "$line"
    changes=$((changes + 1))
  done
}

client <"$root/db/schema.sql" | report || fail
# What is missing, found before anything is changed, then changed table by table.
plan=$({ echo "SET @app_user = $(sql_text "$app_user");"; cat "$root/db/grants.sql" "$root/db/upgrade.sql"; } | client) || fail
if [ -n "$plan" ]; then
  { echo "SET SESSION lock_wait_timeout = 60;"; printf '%s\n' "$plan"; } | client | report || fail
fi
if [ "$changes" = 0 ]; then
  echo "database $database is up to date: nothing to change"
fi
