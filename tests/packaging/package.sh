#!/usr/bin/env bash
# The Debian package: built by CPack from the build folder, it holds every installed file
# (installed_files.txt, below /usr), carries the project's version, depends on the shared
# libraries found by dpkg-shlibdeps and on the fonts and data the program uses, has no
# maintainer scripts, and its program carries the same version in its version record.
#   package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version="$2"
list="$(dirname "$0")/installed_files.txt"
tmp=$(mktemp -d /tmp/inkwarde-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Its own output folder: the build folder's packaging area is not shared with other runs.
(cd "$build" && cpack --config CPackConfig.cmake -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb="$tmp/out/inkwarde_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$tmp/out" >&2; fail "no package named inkwarde_${version}_amd64.deb"; }

[ "$(dpkg-deb -f "$deb" Package)" = inkwarde ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line.
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libstdc++6 libc6 \
    fonts-klee fonts-ipafont-mincho fonts-kanjistrokeorders fonts-ipaexfont-gothic; do
    grep -qxF "$p" <<<"$names" || fail "Depends lacks $p"
done

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' >"$tmp/contents"
while read -r path; do
    case "$path" in '' | '#'*) continue ;; esac
    grep -qx "usr/$path" "$tmp/contents" || fail "the package lacks /usr/$path"
done <"$list"

dpkg-deb -e "$deb" "$tmp/control"
for script in preinst postinst prerm postrm config triggers; do
    [ ! -e "$tmp/control/$script" ] || fail "unexpected maintainer script $script"
done

dpkg-deb -x "$deb" "$tmp/root"
grep -aq "@(#)inkwarde FileVersion $version" "$tmp/root/usr/bin/inkwarde" ||
    fail "the packaged program does not carry version $version"
[ "$(file -b --mime-type "$tmp/root/usr/bin/inkwarde")" = application/x-pie-executable ] ||
    [ "$(file -b --mime-type "$tmp/root/usr/bin/inkwarde")" = application/x-executable ] ||
    fail "the packaged program is no executable"
echo "PASS"
