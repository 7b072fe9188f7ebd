#!/usr/bin/env bash
# The installation: cmake --install into a temporary prefix puts every file of
# installed_files.txt in place; the desktop entry and the AppStream data pass their
# validators and name one id; the AppStream release and the installed program carry the
# project's version; the PNG icons show the picture of the SVG icon.
#   installed_files.sh BUILD_DIR VERSION APP_ID SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
version="$2"
id="$3"
source_dir="$4"
list="$(dirname "$0")/installed_files.txt"
tmp=$(mktemp -d /tmp/inkwarde-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix="$tmp/usr"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
    { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
while read -r path; do
    case "$path" in '' | '#'*) continue ;; esac
    [ -f "$prefix/$path" ] || fail "not installed: $path"
done <"$list"
[ -x "$prefix/bin/inkwarde" ] && [ -x "$prefix/bin/inkwarde-key" ] || fail "programs not executable"

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --no-color "$metainfo" || fail "appstreamcli validate"

# One id everywhere: the entry's icon, the component, its launchable and icon.
grep -qx "Icon=$id" "$desktop" || fail "desktop entry icon is not $id"
grep -Eq "^Exec=inkwarde( .*)? %[fF]" "$desktop" || fail "desktop entry opens no file"
grep -q "<id>$id</id>" "$metainfo" || fail "component id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "launchable"

# The version: the AppStream release and the installed program's version record (which the
# About box shows).
grep -q "<release version=\"$version\"" "$metainfo" || fail "AppStream release is not $version"
grep -aq "@(#)inkwarde FileVersion $version" "$prefix/bin/inkwarde" ||
    fail "the installed program does not carry version $version"

# Every screenshot is a web address whose file is kept in the repository's
# data/screenshots/, of the size the data gives.
shots=$(grep -o '<image [^>]*>[^<]*</image>' "$metainfo")
[ -n "$shots" ] || fail "no screenshot"
while read -r image; do
    url=$(sed -E 's|.*>(.*)</image>|\1|' <<<"$image")
    width=$(sed -E 's|.* width="([0-9]+)".*|\1|' <<<"$image")
    height=$(sed -E 's|.* height="([0-9]+)".*|\1|' <<<"$image")
    case "$url" in https://*/screenshots/*) ;; *) fail "screenshot address $url" ;; esac
    file="$source_dir/data/screenshots/${url##*/screenshots/}"
    [ -f "$file" ] || fail "no $file for $url"
    [ "$(identify -format '%w %h' "$file")" = "$width $height" ] ||
        fail "$file is not $width x $height"
done <<<"$shots"

# The PNG icons are drawn by the program's icon painter, the SVG by hand after it: at the
# design size of 48 pixels they must show the same picture.
svg="$prefix/share/icons/hicolor/scalable/apps/$id.svg"
png="$prefix/share/icons/hicolor/48x48/apps/$id.png"
rsvg-convert -w 48 -h 48 "$svg" -o "$tmp/svg48.png" || fail "the SVG icon cannot be rendered"
differ=$(compare -metric AE -fuzz 25% "$tmp/svg48.png" "$png" null: 2>&1 || true)
echo "icon pixels differing between SVG and PNG: $differ of 2304"
[ "$differ" -lt 46 ] 2>/dev/null || fail "the SVG and the PNG icon differ in $differ pixels"
echo "PASS"
