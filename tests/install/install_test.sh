#!/usr/bin/env bash
# Installs the build into a staging prefix, as `cmake --install` or the Debian package
# would, and checks that a desktop finds everything: the programs, the menu entry, the icon
# in every size, the help guide beside the program, the manual pages, the copyright file;
# then starts the installed program and logs in to a database made by the installed
# kestrin-createdb.
#
#   install_test.sh BUILD_DIR
set -euo pipefail

build_dir="$1"
work="$(mktemp -d)"
prefix="$work/usr"
kestrin_pid=""
cleanup() {
    if [ -n "$kestrin_pid" ]; then kill -KILL "$kestrin_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || fail "$(cat "$work/install.log")"

echo "--- the installed files"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) | tee "$work/files"
expected=(
    bin/kestrin bin/kestrin-createdb bin/kestrin-document bin/kestrin-report bin/kestrin-calendar
    bin/kestrin-server-setup
    share/applications/kestrin.desktop
    share/icons/hicolor/scalable/apps/kestrin.svg
    share/kestrin/help/KestrinHelpFile.html
    share/doc/kestrin/README.md
    share/doc/kestrin/copyright
    share/doc/kestrin/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/kestrin.png")
done
for program in kestrin kestrin-createdb kestrin-document kestrin-report kestrin-calendar \
    kestrin-server-setup; do
    expected+=("share/man/man1/$program.1.gz")
done
for file in "${expected[@]}"; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
for program in "${expected[@]}"; do
    case "$program" in bin/*) [ -x "$prefix/$program" ] || fail "$program is not executable" ;; esac
done
# Tools for the developers stay in the build tree.
if grep -E 'screenshots|bench|generate|render-icon|tst_' "$work/files"; then
    fail "a developer's tool is installed"
fi

echo "--- each PNG is a picture of its size"
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/kestrin.png"
    actual="$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(24)
assert d[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")"
    [ "$actual" = "${size}x${size}" ] || fail "$png is $actual"
done

echo "--- the copyright file"
copyright="$prefix/share/doc/kestrin/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
grep -q '^Files: \*$' "$copyright" || fail "the copyright file has no paragraph for every file"
grep -q '^License: GPL-3+$' "$copyright" || fail "the copyright file does not give the package's terms"

echo "--- the menu entry"
desktop="$prefix/share/applications/kestrin.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects kestrin.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = kestrin ] || fail "the entry's icon is not kestrin"

echo "--- the installed program runs"
"$prefix/bin/kestrin" --version | grep -qE '^Kestrin [0-9]+(\.[0-9]+)+$' || fail "kestrin --version"

home="$work/home"
mkdir -p "$home/config"
printf '[FirstTime]\nFirstTime=1\n' >"$home/config/Kestrin.conf" # no first-start guide
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
"$prefix/bin/kestrin-createdb" "$work/kestrin.fdb" >/dev/null || fail "the installed kestrin-createdb"

# Logged in (the login stores the user's name), the program is ended as a desktop would.
echo qorvu | QT_QPA_PLATFORM=offscreen "$prefix/bin/kestrin" --user=Admin ":$work/kestrin.fdb" \
    >"$work/kestrin.log" 2>&1 &
kestrin_pid=$!
for _ in $(seq 1 300); do
    grep -q '^User_Name=Admin' "$home/config/Kestrin.conf" 2>/dev/null && break
    kill -0 "$kestrin_pid" 2>/dev/null || break
    sleep 0.2
done
grep -q '^User_Name=Admin' "$home/config/Kestrin.conf" || fail "no login: $(cat "$work/kestrin.log")"
sleep 0.5
kill -TERM "$kestrin_pid"
status=0
wait "$kestrin_pid" || status=$?
kestrin_pid=""
[ "$status" -eq 0 ] || fail "the program ended with $status: $(cat "$work/kestrin.log")"

echo "PASS"
