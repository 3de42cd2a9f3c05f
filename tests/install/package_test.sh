#!/usr/bin/env bash
# Makes the Debian package as `cpack -G DEB` does in the build folder, checks that it
# carries the copyright file, the changelog and the maintainer the build was configured
# with, and has lintian check it: no error and no warning (the package's own overrides
# say what is meant so). Without lintian the last check is skipped.
#
#   package_test.sh CPACK BUILD_DIR MAINTAINER
set -euo pipefail

cpack="$1"
build_dir="$2"
maintainer="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build_dir" && "$cpack" -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$work/cpack.log")"
deb="$(ls "$work"/kestrin_*.deb)"

echo "--- the package's files and fields"
dpkg-deb -c "$deb" | awk '{print $6}' | tee "$work/files"
for file in ./usr/share/doc/kestrin/copyright ./usr/share/doc/kestrin/changelog.gz; do
    grep -qx "$file" "$work/files" || fail "$file is not in the package"
done
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
    fail "the package's maintainer is $(dpkg-deb -f "$deb" Maintainer)"

if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is not installed"
    exit 77
fi
echo "--- lintian"
status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports an error or a warning"
echo "PASS"
