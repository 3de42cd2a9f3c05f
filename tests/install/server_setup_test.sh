#!/usr/bin/env bash
# Runs scripts/server-setup.sh against a private Firebird server in a temporary folder on a
# free loopback port (no packages, no systemd, the machine's own server untouched), and
# checks what an office relies on: weak passwords refused, the database made through the
# server, the account's password set and changed, the workstations' lines printed without
# the password, and a second run keeping the data.
#
#   server_setup_test.sh SOURCE_DIR KESTRIN_CREATEDB
set -euo pipefail

source_dir="$1"
createdb="$2"
work="$(mktemp -d)"
server="$work/server"
database="$server/data/kestrin.fdb"

stop_server() {
    [ -f "$server/firebird.pid" ] || return 0
    local pid
    pid="$(cat "$server/firebird.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$server/firebird.pid"
}
trap 'stop_server; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
isql="$(command -v isql-fb || command -v isql)"

setup() {
    "$source_dir/scripts/server-setup.sh" --no-install --service-dir "$server" --bind 127.0.0.1 \
        --host office-server --port "$port" --database "$database" --createdb "$createdb" "$@"
}

# Runs SQL through the server with the given password; prints isql's output.
query() {
    local password="$1" sql="$2"
    echo "$sql" | ISC_USER=SYSDBA ISC_PASSWORD="$password" "$isql" -q "127.0.0.1/$port:$database" 2>&1 || true
}

echo "--- weak or missing passwords are refused before anything is set up"
for weak in "" masterkey TulipCore qorvu short; do
    printf '%s\n' "$weak" >"$work/weak"
    if setup --password-file "$work/weak" >"$work/out" 2>&1; then
        fail "the password '$weak' was accepted"
    fi
    grep -q "server-setup: " "$work/out" || fail "no reason given for '$weak': $(cat "$work/out")"
    [ ! -e "$server/firebird.pid" ] && [ ! -e "$database" ] || fail "'$weak' started a server"
done
if setup </dev/null >"$work/out" 2>&1; then fail "ran without a password and without a terminal"; fi

echo "--- first run: server started, password set, database created through the server"
password='S3cret, "quoted" \ it'"'"'s'
printf '%s\n' "$password" >"$work/password"
setup --password-file "$work/password" >"$work/out" 2>&1 || fail "first run: $(cat "$work/out")"
cat "$work/out"
grep -qF "      office-server/$port:$database" "$work/out" || fail "the login line is missing"
grep -qF "DB Host: office-server/$port" "$work/out" || fail "the DB Host line is missing"
grep -qF "DB_User=SYSDBA" "$work/out" || fail "the account line is missing"
if grep -qF "$password" "$work/out"; then fail "the password was printed"; fi
[ -f "$database" ] || fail "no database file"

query "$password" "SELECT TRIM(USER_NAME) || '|' FROM TBL_USER;" | grep -q '^Admin|' \
    || fail "the new password does not open the database: $(query "$password" "SELECT 1 FROM RDB\$DATABASE;")"
out="$(query tulipcore "SELECT 1 FROM RDB\$DATABASE;")"
grep -q "not defined" <<<"$out" || fail "the built-in password: $out"
query "$password" "SELECT SCHEMA_VERSION || '|' FROM TBL_SCHEMA_VERSION;" | grep -q '^[0-9]*|' \
    || fail "the database has no schema version"
query "$password" "INSERT INTO TBL_CITY (CITY_ID, CITY) VALUES (NEXT VALUE FOR GEN_CITY_ID, 'Muizenberg'); COMMIT;" >/dev/null

echo "--- second run: a new password from standard input, the data kept"
new_password='Another-passw0rd'
printf '%s\n' "$new_password" | setup --password-file - >"$work/out" 2>&1 \
    || fail "second run: $(cat "$work/out")"
grep -qF "is up to date" "$work/out" || fail "the second run did not find the database: $(cat "$work/out")"
out="$(query "$password" "SELECT 1 FROM RDB\$DATABASE;")"
grep -q "not defined" <<<"$out" || fail "the old password: $out"
query "$new_password" "SELECT TRIM(CITY) || '|' FROM TBL_CITY;" | grep -q '^Muizenberg|' \
    || fail "the city stored before the second run is gone"

echo "PASS"
