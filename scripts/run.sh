#!/usr/bin/env bash
# Installs what is missing, builds, creates a demo database on the embedded engine
# when there is none, and starts Kestrin on it.
#   scripts/run.sh              empty demo database
#   scripts/run.sh --demo-data  fill a new demo database with a small made-up firm
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Kestrin"
database="$data_dir/kestrin.fdb"
mkdir -p "$data_dir"
if [ ! -f "$database" ]; then
    "$root/build/tools/kestrin-createdb" "$database"
    if [ "${1:-}" = "--demo-data" ]; then
        "$root/build/bench/kestrin-generate" "$database" --jobs 300
    fi
fi
echo "Demo database: $database (embedded engine: no server needed)"
exec "$root/build/src/kestrin" "$database"
