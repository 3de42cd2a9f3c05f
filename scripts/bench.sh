#!/usr/bin/env bash
# Runs every benchmark once on the firm of 100,000 jobs and writes a Markdown table of
# each figure beside its goal, with the processor time beside the wall time, to
# build/bench-results.md (or the --out file) and to the standard output. The full output
# of each benchmark goes to build/bench-results.log.
#
#   scripts/bench.sh                          makes the firm with kestrin-generate (once)
#   scripts/bench.sh --firm /data/firm.fdb    works on a copy of a firm made before; the
#                                             file itself is never written
#   scripts/bench.sh --out results.md --jobs 20000
#
# Each benchmark is a program of its own in build/bench and can be run alone. The management
# reports run once each (BENCH_REPORT_RUNS=3 for the median of three).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
source_firm=""
out="$build/bench-results.md"
jobs=100000
while [ "$#" -gt 0 ]; do
    case "$1" in
    --firm) source_firm="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--firm FILE] [--out FILE] [--jobs N]" >&2; exit 2 ;;
    esac
done

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
fi
cmake --build "$build" -j"${BENCH_BUILD_JOBS:-2}" --target kestrin kestrin-createdb \
    kestrin-generate kestrin-bench kestrin-bench-start kestrin-bench-ui \
    kestrin-bench-documents kestrin-bench-reports kestrin-bench-import >/dev/null

data="$build/bench-data"
mkdir -p "$data"
firm="$data/bench-firm-$jobs.fdb"
if [ -n "$source_firm" ]; then
    # A firm made by an earlier version is brought to the current structure on the copy.
    cp "$source_firm" "$firm.part"
    chmod u+w "$firm.part"
    "$build/tools/kestrin-createdb" --upgrade "$firm.part" >/dev/null
    mv "$firm.part" "$firm"
elif [ ! -f "$firm" ]; then
    echo "Making a firm of $jobs jobs in $firm (once; later runs reuse it)"
    rm -f "$firm.part"
    "$build/tools/kestrin-createdb" "$firm.part" >/dev/null
    "$build/bench/kestrin-generate" "$firm.part" --jobs "$jobs" >/dev/null
    mv "$firm.part" "$firm"
fi

log="$build/bench-results.log"
: >"$log"
rows="$(mktemp)"
trap 'rm -f "$rows"' EXIT
failed=()
# Runs one benchmark, keeps its output in the log and its table rows ("| " lines).
run() {
    local name="$1"
    shift
    echo "== $name" | tee -a "$log" >&2
    local output status=0
    output="$("$@" 2>&1)" || status=$?
    printf '%s\n' "$output" >>"$log"
    printf '%s\n' "$output" | grep '^| ' >>"$rows" || true
    if [ "$status" -ne 0 ]; then
        failed+=("$name")
        printf '| %s | | failed (exit %s, see %s) | | MISSED |\n' "$name" "$status" "$log" >>"$rows"
    fi
}
screen=(xvfb-run -a -s "-screen 0 1280x800x24")
started="$(date -u '+%Y-%m-%d %H:%M UTC')"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

run "start-up" "${screen[@]}" "$build/bench/kestrin-bench-start" "$firm"
run "queries" "$build/bench/kestrin-bench" --firm "$firm" --data-dir "$data"
run "windows" "${screen[@]}" "$build/bench/kestrin-bench-ui" "$firm"
run "invoices" "$build/bench/kestrin-bench-documents"
run "management reports" "$build/bench/kestrin-bench-reports" --firm "$firm" --data-dir "$data" \
    --runs "${BENCH_REPORT_RUNS:-1}"
run "import" "$build/bench/kestrin-bench-import" --scratch "$data/import" "$firm"

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
{
    echo "# Kestrin benchmarks"
    echo
    echo "Run $started on $(nproc) processors, a firm of $jobs jobs ($firm)."
    echo
    echo "| figure | goal | measured (wall) | processor | met |"
    echo "|---|---|---|---|---|"
    cat "$rows"
    echo
    echo "Note: the machine may be shared with other work (load average $load_before before" \
        "the run, $load_after after it), which stretches the wall times; the processor" \
        "time is what this program itself used. Details of each benchmark: $log."
} | tee "$out"
[ "${#failed[@]}" -eq 0 ]
