#!/usr/bin/env bash
# Builds the libFuzzer harnesses in build-fuzz (clang, ASan + UBSan) and runs each for the
# given seconds (600 by default). Fails on any crash, hang, leak or sanitizer report; the
# input that caused it is left in build-fuzz/fuzz-artifacts/.
#   scripts/fuzz.sh [seconds] [harness...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
build="$root/build-fuzz"
jobs="${FUZZ_BUILD_JOBS:-2}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKESTRIN_FUZZ=ON -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target kestrin_fuzzers -j"$jobs"

if [ "$#" -gt 0 ]; then
    harnesses=("$@")
else
    harnesses=()
    for source in "$root"/fuzz/fuzz_*.cpp; do
        name="$(basename "$source" .cpp)"
        harnesses+=("${name#fuzz_}")
    done
fi

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
export QT_QPA_PLATFORM=offscreen
failed=()
for name in "${harnesses[@]}"; do
    seeds="$root/fuzz/corpus/$name"
    # New inputs go to a working corpus beside the build; the kept seeds stay as they are.
    work="$build/fuzz-corpus/$name"
    mkdir -p "$work"
    log="$artifacts/$name.log"
    echo "== fuzz_$name for ${seconds}s"
    if "$build/fuzz/fuzz_$name" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" >"$log" 2>&1; then
        grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$log" | tail -n 3
    else
        echo "fuzz_$name FAILED; see $log"
        grep -E -m 5 'ERROR|runtime error|Test unit written' "$log" || true
        failed+=("$name")
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]}"
    exit 1
fi
echo "Fuzzing: no crash, hang or sanitizer report in ${#harnesses[@]} harnesses."
