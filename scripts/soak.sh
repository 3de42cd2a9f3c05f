#!/usr/bin/env bash
# Two workstations on a private Firebird server doing 1,000 mixed operations (or the count
# given as the first argument, the seed as the second), then the database checked against
# what each committed. Prints the operations per kind, the conflicts seen and the time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
operations="${1:-1000}"
seed="${2:-20261213}"
if [ ! -f "$root/build/build.ninja" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
fi
cmake --build "$root/build" --target tst_soak
cd "$root/build"
status=0
output="$(QT_QPA_PLATFORM=offscreen KESTRIN_SOAK_OPERATIONS="$operations" KESTRIN_SOAK_SEED="$seed" \
    ./tests/soak/tst_soak 2>&1)" || status=$?
printf '%s\n' "$output" | sed -n 's/^QINFO  : [^ ]* soak: /  /p'
printf '%s\n' "$output" | grep -E '^(FAIL!|   Loc|   Actual|   Expected|Totals)' || true
exit "$status"
