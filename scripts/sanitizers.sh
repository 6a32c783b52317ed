#!/usr/bin/env bash
# Every test once more under the sanitizers, each kind in a build directory of its own:
#   build-asan/  AddressSanitizer with UndefinedBehaviorSanitizer, and the workbook
#                reader's mutation test on the workbook fixtures
#   build-tsan/  ThreadSanitizer
# A report fails the test binary that shows it. Needs what `setup.sh --tests` installs and
# the tests' server (STAFF_TEST_CONNECTION_INI), as scripts/test.sh gives them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
: "${STAFF_TEST_CONNECTION_INI:?start the tests server first (CONTRIBUTING.md), or run scripts/test.sh}"

# The suites that drive scripts/db-upgrade.sh (and db-start.sh, with a server of their own)
# run a shell script and the database client over and over, and no code of ours that a
# sanitizer watches: the normal build runs them.
script_suites=(legacy_upgrade latin1_upgrade legacy_shapes private_server_copy)
script_filter=$(printf '%s.*:' "${script_suites[@]}")
export GTEST_FILTER="-${script_filter%:}"
script_tests="^($(IFS='|'; echo "${script_suites[*]}"))\\."

for kind in address,undefined thread; do
  case $kind in
    thread) dir=$root/build-tsan ;;
    *) dir=$root/build-asan ;;
  esac
  started=$SECONDS
  cmake -S "$root" -B "$dir" -G Ninja -DSTAFF_SANITIZE=$kind -DSTAFF_BUILD_TESTS=ON \
        -DSTAFF_BUILD_BENCH=OFF >/dev/null
  cmake --build "$dir"
  built=$SECONDS
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E "$script_tests")
  echo "Under -fsanitize=$kind: built in $((built - started)) s, tests ran in $((SECONDS - built)) s"
done
