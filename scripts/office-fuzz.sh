#!/usr/bin/env bash
# The workbook reader under AddressSanitizer and UndefinedBehaviorSanitizer: a small build of
# the office code alone (tests/office_fuzz) and a few thousand deterministic mutations of the
# workbook fixtures. Needs only what scripts/setup.sh --tests installs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
cmake -S "$root/tests/office_fuzz" -B "$root/build-office-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-office-fuzz" --target xls_mutation_test
"$root/build-office-fuzz/xls_mutation_test" "$root/tests/office/fixtures"
