#!/usr/bin/env bash
# Sets up the machine that holds the office's shared Kestrin database: installs and starts
# the Firebird 3 server (Debian), sets the password of the database account the
# workstations log in with, creates the database (or upgrades one already there) and
# prints what each workstation enters.
#
#   sudo scripts/server-setup.sh                          asks for the password
#   sudo scripts/server-setup.sh --password-file FILE     reads it from FILE's first line
#
# Options:
#   --password-file FILE  the account's new password, first line of FILE ("-": standard input)
#   --password TEXT       the same on the command line (other users may see it in ps)
#   --user NAME           the database account (default SYSDBA); another name gets an
#                         account of its own, which then owns the database
#   --database PATH       the database file on this machine
#                         (default /var/lib/firebird/3.0/data/kestrin.fdb)
#   --host NAME           this machine's name as the workstations reach it (default: hostname)
#   --port N              the server's TCP port (default 3050)
#   --bind ADDRESS        listen only on ADDRESS (default: every interface, so workstations
#                         can reach it; Debian's own default is localhost only)
#   --no-install          do not install packages; they must be there already
#   --service-dir DIR     run a private server from DIR (its configuration, security
#                         database and lock files) as the calling user, without systemd;
#                         the server's process id is written to DIR/firebird.pid
#   --createdb PROGRAM    the kestrin-createdb to use (default: beside this script, the build
#                         folder, or the PATH)
set -euo pipefail

usage() {
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2
    exit 2
}

fail() {
    echo "server-setup: $*" >&2
    exit 1
}

password=""
password_given=0
password_file=""
user="SYSDBA"
database="/var/lib/firebird/3.0/data/kestrin.fdb"
host="$(hostname)"
port=3050
bind=""
install=1
service_dir=""
createdb=""

while [ $# -gt 0 ]; do
    case "$1" in
        --password) [ $# -ge 2 ] || usage; password="$2"; password_given=1; shift 2 ;;
        --password-file) [ $# -ge 2 ] || usage; password_file="$2"; shift 2 ;;
        --user) [ $# -ge 2 ] || usage; user="$2"; shift 2 ;;
        --database) [ $# -ge 2 ] || usage; database="$2"; shift 2 ;;
        --host) [ $# -ge 2 ] || usage; host="$2"; shift 2 ;;
        --port) [ $# -ge 2 ] || usage; port="$2"; shift 2 ;;
        --bind) [ $# -ge 2 ] || usage; bind="$2"; shift 2 ;;
        --no-install) install=0; shift ;;
        --service-dir) [ $# -ge 2 ] || usage; service_dir="$2"; shift 2 ;;
        --createdb) [ $# -ge 2 ] || usage; createdb="$2"; shift 2 ;;
        -h|--help) usage ;;
        *) echo "server-setup: unknown option $1" >&2; usage ;;
    esac
done

# --- Checks before anything changes -------------------------------------------------

[[ "$user" =~ ^[A-Za-z][A-Za-z0-9_\$]{0,30}$ ]] || fail "the account name must be a plain name: $user"
user="${user^^}"
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || fail "not a port: $port"
[[ "$database" = /* ]] || fail "the database path must be absolute: $database"
[ -n "$host" ] || fail "no host name: give --host"

if [ -n "$password_file" ]; then
    if [ "$password_file" = "-" ]; then
        IFS= read -r password || true
    else
        [ -r "$password_file" ] || fail "cannot read $password_file"
        IFS= read -r password <"$password_file" || true
    fi
elif [ "$password_given" -eq 0 ]; then
    [ -t 0 ] || fail "no password: give --password-file, or run it on a terminal to be asked"
    read -r -s -p "New password for the database account $user: " password; echo >&2
    read -r -s -p "The same again: " again; echo >&2
    [ "$password" = "$again" ] || fail "the two passwords differ"
fi
[ -n "$password" ] || fail "the password is empty"
[[ "$password" != *[[:cntrl:]]* ]] || fail "the password holds a control character"
# Passwords that come with Firebird or are printed in Kestrin's own papers are known to all.
case "${password,,}" in
    masterkey|tulipcore|qorvu) fail "that password is widely known; choose another" ;;
esac
[ "${#password}" -ge 8 ] || fail "the password is shorter than 8 characters"

if [ -z "$createdb" ]; then
    here="$(cd "$(dirname "$0")" && pwd)"
    for candidate in "$here/kestrin-createdb" "$here/../build/tools/kestrin-createdb"; do
        if [ -x "$candidate" ]; then createdb="$candidate"; break; fi
    done
    [ -n "$createdb" ] || createdb="$(command -v kestrin-createdb || true)"
fi
[ -n "$createdb" ] && [ -x "$createdb" ] || fail "kestrin-createdb not found: give --createdb"

if [ -z "$service_dir" ] && [ "$(id -u)" -ne 0 ]; then
    fail "run it as root (sudo), or with --service-dir for a private server"
fi

sql_quote() { printf "'%s'" "${1//\'/\'\'}"; }

# --- The server's packages and configuration -----------------------------------------

if [ "$install" -eq 1 ]; then
    echo "Installing the Firebird server..."
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends firebird3.0-server firebird3.0-utils
fi
isql="$(command -v isql-fb || command -v isql || true)"
[ -n "$isql" ] || fail "isql-fb not found (install firebird3.0-utils)"

# Sets "Name = value" in a firebird.conf; an empty value removes it, leaving the default.
set_conf() {
    local file="$1" name="$2" value="$3"
    sed -i -E "/^[[:space:]]*${name}[[:space:]]*=/d" "$file"
    if [ -n "$value" ]; then echo "$name = $value" >>"$file"; fi
}

if [ -n "$service_dir" ]; then
    # A private server: its own root folder beside the installed engine's files.
    mkdir -p "$service_dir/lock" "$(dirname "$database")"
    service_dir="$(cd "$service_dir" && pwd)"
    fb_root=""
    for root in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0 /opt/firebird; do
        if [ -d "$root/plugins" ]; then fb_root="$root"; break; fi
    done
    [ -d "$fb_root/plugins" ] || fail "the Firebird engine's files are not found"
    for part in plugins intl UDF lib firebird.msg plugins.conf; do
        if [ -e "$fb_root/$part" ] && [ ! -e "$service_dir/$part" ]; then
            ln -s "$fb_root/$part" "$service_dir/$part"
        fi
    done
    conf="$service_dir/firebird.conf"
    touch "$conf" "$service_dir/databases.conf"
    set_conf "$conf" RemoteServicePort "$port"
    set_conf "$conf" RemoteBindAddress "$bind"
    set_conf "$conf" ServerMode Super
    security_db="$service_dir/security3.fdb"
    set_conf "$conf" SecurityDatabase "$security_db"
    export FIREBIRD="$service_dir" FIREBIRD_LOCK="$service_dir/lock"
    server_program="$(command -v firebird || true)"
    [ -n "$server_program" ] || server_program=/usr/sbin/firebird
    as_server() { "$@"; }

    # Stop a private server left running by an earlier run; the account is changed
    # with the server stopped.
    if [ -f "$service_dir/firebird.pid" ]; then
        pid="$(cat "$service_dir/firebird.pid")"
        # Asked to stop, the server now and then never ends: it gets a few seconds.
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        rm -f "$service_dir/firebird.pid"
    fi
    if [ ! -f "$security_db" ]; then
        echo "CREATE DATABASE $(sql_quote "$security_db") USER 'SYSDBA';" | "$isql" -q -b
        if [ -f /usr/share/firebird/3.0/security.sql ]; then
            "$isql" -q -b -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$security_db"
        fi
    fi
    start_server() {
        nohup "$server_program" >"$service_dir/firebird.log" 2>&1 </dev/null &
        echo $! >"$service_dir/firebird.pid"
    }
else
    conf=/etc/firebird/3.0/firebird.conf
    [ -f "$conf" ] || fail "$conf not found: is firebird3.0-server installed?"
    if ! grep -q '^# Changed by Kestrin' "$conf"; then
        cp -p "$conf" "$conf.before-kestrin"
        echo "# Changed by Kestrin's server-setup.sh; the original is firebird.conf.before-kestrin" >>"$conf"
    fi
    set_conf "$conf" RemoteServicePort "$port"
    set_conf "$conf" RemoteBindAddress "$bind"
    security_db="security.db"
    # The engine is run as the server's own user, so its files and locks stay the server's.
    as_server() { runuser -u firebird -- "$@"; }
    service_ctl() {
        if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
            systemctl "$1" firebird3.0
        else
            service firebird3.0 "$1"
        fi
    }
    echo "Stopping the Firebird server to set the account..."
    service_ctl stop
    start_server() {
        systemctl enable firebird3.0 >/dev/null 2>&1 || true
        service_ctl start
    }
fi

# --- The account ---------------------------------------------------------------------

# Through the embedded engine with the server stopped: no old password is needed, and the
# new one travels on standard input, never on a command line.
echo "Setting the password of $user..."
printf 'CREATE OR ALTER USER %s PASSWORD %s USING PLUGIN Srp;\nCOMMIT;\n' \
    "$user" "$(sql_quote "$password")" | as_server "$isql" -q -b -user SYSDBA "$security_db" \
    || fail "could not set the password in the security database"
if [ -z "$service_dir" ] && [ "$user" = "SYSDBA" ] && [ -f /etc/firebird/3.0/SYSDBA.password ]; then
    # Debian's own scripts read the password from here (root only); keep it true.
    printf 'ISC_USER=SYSDBA\nISC_PASSWORD=%q\n' "$password" >/etc/firebird/3.0/SYSDBA.password
    chmod 600 /etc/firebird/3.0/SYSDBA.password
fi

echo "Starting the Firebird server..."
start_server
local_address="${bind:-127.0.0.1}"
[ "$local_address" != "localhost" ] || local_address=127.0.0.1
for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/$local_address/$port") 2>/dev/null; then break; fi
    sleep 0.2
done
(exec 3<>"/dev/tcp/$local_address/$port") 2>/dev/null || fail "the server does not answer on port $port"

# --- The database ----------------------------------------------------------------------

server_host="$host"
local_host="$local_address"
if [ "$port" != 3050 ]; then
    server_host="$host/$port"
    local_host="$local_address/$port"
fi

# kestrin-createdb reads the account from a workstation's settings; it gets a private
# settings folder here, so the password is neither on a command line nor left behind.
settings_dir="$(mktemp -d)"
trap 'rm -rf "$settings_dir"' EXIT
chmod 700 "$settings_dir"
ini_password="${password//\\/\\\\}"
ini_password="${ini_password//\"/\\\"}"
[[ "$ini_password" != @* ]] || ini_password="@$ini_password"
printf '[Directory]\nDB_User=%s\nDB_Password="%s"\n' "$user" "$ini_password" >"$settings_dir/Kestrin.conf"

if [ -e "$database" ]; then
    echo "The database is there already; bringing it up to date..."
    XDG_CONFIG_HOME="$settings_dir" "$createdb" --upgrade "$local_host:$database" \
        || fail "could not upgrade $database"
else
    XDG_CONFIG_HOME="$settings_dir" "$createdb" "$local_host:$database" \
        || fail "could not create $database"
fi

cat <<EOF

The shared Kestrin database is ready on this machine.

On each workstation:
  At login, in the Database field (or with the "..." button, DB Host and DB Path):
      $server_host:$database
      DB Host: $server_host
      DB Path: $database
  In the workstation's settings, section Directory (~/.config/Kestrin.conf on Linux,
  HKEY_CURRENT_USER\\Software\\Kestrin\\Directory on Windows):
      DB_User=$user
      DB_Password=<the password set above>
  Log in to Kestrin as Admin with the password qorvu the first time, and change it.

The workstations reach this machine on TCP port $port: open it in the firewall.
EOF
