#!/usr/bin/env bash
# Brings database userzu, as the earlier programs (or an older version of ours) left it, up
# to what the programs need, losing nothing: the fixed tables it lacks (db/schema.sql), the
# ids, keys, column sizes, defaults and engines its tables lack (db/upgrade.sql says why
# each is needed) and the grants the application user lacks (db/grants.sql). Every stored
# value stays, and so does every character set, but for a database filled through a latin1
# connection, which is converted first (db/latin1_to_utf8mb4.sql). Each change is printed;
# when there is nothing to change it says so.
#
# Each table is changed by one statement, whole or not at all. When something fails the
# script ends with the server's reason and a non-zero status: the tables named above the
# error are upgraded, the others are as they were. Where running it again completes the
# upgrade (a connection lost, a table in use) it says so; where it cannot (a wrong
# password, a missing right, an unknown user) it says what to mend first. Stop the programs
# first: a table in use is waited for at most 60 seconds.
#
#   db-upgrade.sh [folder of connection.ini]     (default: build/bin, beside the programs)
# The database, host and port are those of connection.ini; the grants go to its user.
# Environment: STAFF_DB_ADMIN_USER (default root) and STAFF_DB_ADMIN_PASSWORD (default
#              none): an account that may alter the tables and grant (one with all rights
#              on the database alone will do when the application user lacks no right);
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
# its command line; so does the application user's, for asking what rights it has.
options=$(mktemp)
app_options=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$options" "$app_options" "$errors"' EXIT
chmod 600 "$options" "$app_options"
option_value() { local v=${1//\\/\\\\}; printf '"%s"' "${v//\"/\\\"}"; }
admin=${STAFF_DB_ADMIN_USER:-root}
{
  echo "[client]"
  echo "user=$(option_value "$admin")"
  [ -z "${STAFF_DB_ADMIN_PASSWORD:-}" ] || echo "password=$(option_value "$STAFF_DB_ADMIN_PASSWORD")"
} >"$options"
{
  echo "[client]"
  echo "user=$(option_value "$app_user")"
  echo "password=$(option_value "$(setting password)")"
} >"$app_options"
if [ -n "${STAFF_DB_ADMIN_SOCKET:-}" ]; then
  where=(--protocol=socket --socket="$STAFF_DB_ADMIN_SOCKET")
else
  where=(--protocol=tcp --host="$host" --port="$port")
fi
# One session reading SQL on its standard input and writing each row of its results as a
# line; the server's complaints are kept for fail. Its mode is the programs' own: a value
# that does not fit fails instead of being cut, and a missing engine is not replaced by
# another. InnoDB's strict mode is off: it would refuse to rebuild a table that its server
# made when it still let a row's widest form exceed a page (COMPACT rows of many long
# columns), though every row it holds fits.
client() {
  { echo "SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION', innodb_strict_mode = OFF;"; cat; } |
    mariadb --defaults-file="$options" "${where[@]}" --default-character-set=utf8mb4 \
      --batch --skip-column-names --raw --skip-reconnect "$database" 2>>"$errors"
}
# A session of the application user, connecting as the programs do but into no database: it
# may hold no right on it yet.
app_client() {
  mariadb --defaults-file="$app_options" --host="$host" --port="$port" --default-character-set=utf8mb4 \
    --batch --skip-column-names --raw --skip-reconnect 2>>"$errors"
}
sql_text() { local v=${1//\\/\\\\}; printf "'%s'" "${v//\'/\'\'}"; }

changes=0
# Ends the script with the server's reason and what to do about it: what to mend first
# where running it again cannot help, else to run it again.
fail() {
  cat "$errors" >&2
  local fix
  # Two sessions of a pipeline may complain at once, and the client writes "ERROR" and the
  # code in two pieces: their lines can interleave ("ERRORERROR 1045 (28000) 1045 ..."), so
  # the code is looked for anywhere in a line.
  case $(grep -o -m 1 'ERROR [0-9]\+' "$errors" | head -n 1 | cut -d ' ' -f 2) in
    1045|1698)
      fix="the administrator $admin could not sign in: set STAFF_DB_ADMIN_USER and STAFF_DB_ADMIN_PASSWORD to an account of this server that may alter the tables of $database" ;;
    1044|1142|1143|1227|1410|1211)
      fix="the administrator $admin lacks a right that this step needs: run it as an account with all rights on $database (and the right to grant, where the application user lacks one)" ;;
    1049)
      fix="the server has no database $database: check database= in connection.ini" ;;
    1644)
      fix="mend what the server's reason above names, in connection.ini or on the server" ;;
    2002|2003|2005)
      fix="no server answered at $host:$port: start it, or check host= and port= in connection.ini" ;;
  esac
  if [ -n "${1:-}" ]; then
    fix=$1
  fi
  if [ -n "${fix:-}" ]; then
    echo "the upgrade of database $database stopped before its end: $fix; each table is as it was or upgraded" >&2
  else
    echo "the upgrade of database $database stopped: each table is as it was or upgraded; run it again to complete it" >&2
  fi
  exit 1
}
# The lines a step prints are the changes it made.
report() {
  while IFS= read -r line; do
    echo "$line"
    changes=$((changes + 1))
  done
}

# A database that the earlier programs filled through a latin1 connection is converted
# first, before anything looks for its tables and columns by name (the script says how).
plan=$(client <"$root/db/latin1_to_utf8mb4.sql" | client) || fail
[ -z "$plan" ] || { echo "SET SESSION lock_wait_timeout = 60;"; printf '%s\n' "$plan"; } | client | report || fail
client <"$root/db/schema.sql" | report || fail
# The grants the application user lacks, found where the administrator may read the
# server's accounts. An administrator who may not (one with all rights on this database
# alone) cannot grant either: then the application user says itself what it may do, and
# the upgrade goes on when it lacks nothing.
grants=$root/db/grants.sql
if ! client <<<"SELECT 1 FROM mysql.user, mysql.db LIMIT 0;" >/dev/null; then
  : >"$errors"
  grants=/dev/null
  lacking=$({ echo "SET @database = $(sql_text "$database");"; cat "$root/db/own_rights.sql"; } | app_client) ||
    fail "the database user $app_user of connection.ini could not sign in (the server's reason above): mend connection.ini or that account"
  if [ -n "$lacking" ]; then
    fail "the database user $app_user of connection.ini lacks $lacking on $database, and the administrator $admin may not read the server's accounts to grant them: grant them, or run the upgrade as an administrator who may"
  fi
fi
# What is missing, found before anything is changed, then changed table by table.
plan=$({ echo "SET @app_user = $(sql_text "$app_user");"; cat "$grants" "$root/db/upgrade.sql"; } | client) || fail
if [ -n "$plan" ]; then
  { echo "SET SESSION lock_wait_timeout = 60;"; printf '%s\n' "$plan"; } | client | report || fail
fi
if [ "$changes" = 0 ]; then
  echo "database $database is up to date: nothing to change"
fi
