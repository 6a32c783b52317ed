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


# Each test binary once more, whole, in one process: a test that leaves something changed
# (a setting, a hook, a worker) for the next test of its binary fails there. The binaries
# run side by side, each in the directory and with the environment that ctest gives its
# tests.
logs=$(mktemp -d)
trap 'cleanup; rm -rf "$logs"' EXIT
binaries=$(ctest --show-only=json-v1 | python3 -c '
import json, sys
seen = {}
for test in json.load(sys.stdin)["tests"]:
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    seen.setdefault(test["command"][0],
                    [properties.get("WORKING_DIRECTORY", ".")] + properties.get("ENVIRONMENT", []))
for binary, (directory, *environment) in seen.items():
    print("\t".join([binary, directory] + environment))
')
started=$SECONDS
pids=()
names=()
while IFS=$'\t' read -r -a fields; do
  name=$(basename "${fields[0]}")
  ( cd "${fields[1]}"
    begin=$SECONDS
    status=0
    env "${fields[@]:2}" timeout 900 "${fields[0]}" >"$logs/$name.log" 2>&1 || status=$?
    echo "$name: whole binary $([ $status = 0 ] && echo passed || echo "FAILED ($status)") in $((SECONDS - begin)) s"
    exit $status ) &
  pids+=($!)
  names+=("$name")
done <<<"$binaries"
failed=()
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done
echo "Whole test binaries: $((SECONDS - started)) s"
for name in "${failed[@]}"; do
  echo "---- $name, run whole:"
  grep -A8 -E ': Failure$' "$logs/$name.log" || tail -50 "$logs/$name.log"
  grep -E '^\[  FAILED  \] [^ ]+$' "$logs/$name.log" || true
done
[ ${#failed[@]} = 0 ]

# Everything once more under AddressSanitizer and UBSan, and under ThreadSanitizer.
cd "$root"
bash "$here/sanitizers.sh"
