#!/usr/bin/env bash
# Installs, builds, starts the private MariaDB server and runs the main program.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
bash "$here/setup.sh"
bash "$here/db-start.sh" "$root/build/bin"
for program in console clockin; do
  if [ -x "$root/build/bin/$program" ]; then
    exec "$root/build/bin/$program"
  fi
done
echo "no program has been built yet" >&2
exit 1
