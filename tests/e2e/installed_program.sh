#!/usr/bin/env bash
# The installed program: installed into a temporary root, it starts from there on the
# installed sample word file, shows its first word as the grey template, and opens the
# installed help page (a stand-in for xdg-open on PATH records what it is asked to open).
#   installed_program.sh BUILD_DIR
. "$(dirname "$0")/lib.sh"

build=$(cd "$1" && pwd)
prefix="$E2E_TMP/root/usr"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" ||
    e2e_fail "cmake --install failed: $(tail -5 "$E2E_TMP/install.log")"
program="$prefix/bin/inkwarde"
words="$prefix/share/inkwarde/examples/words.txt"
help="$prefix/share/inkwarde/help/index.html"
for f in "$program" "$words" "$help"; do [ -f "$f" ] || e2e_fail "not installed: $f"; done

# The browser stand-in: Qt hands a local page to xdg-open.
mkdir -p "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<EOS
#!/bin/sh
printf '%s\n' "\$@" >>"$E2E_TMP/opened"
EOS
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH"

e2e_start_x
# Started from outside its build, so that nothing is found through the working folder.
cd /
e2e_start_program "$program" "$words"
xdotool mousemove 5 790
sleep 0.2
e2e_shot

# The first word of the sample file (山) fills the page in the template grey.
grey=$(convert "$E2E_TMP/shot.png" -crop 1280x760+0+30 +repage -fill black -fuzz 1% \
    +opaque 'rgb(192,192,192)' -fill white -opaque 'rgb(192,192,192)' \
    -format '%[fx:int(w*h*mean+0.5)]' info:)
echo "template grey pixels: $grey"
[ "$grey" -gt 10000 ] || e2e_fail "the sample word is not shown as the grey template ($grey pixels)"

# ヘルプ → Web ヘルプ... opens the installed page.
xdotool mousemove 185 12 click 1
sleep 0.5
xdotool key h
for _ in $(seq 1 50); do
    [ -s "$E2E_TMP/opened" ] && break
    sleep 0.1
done
[ -s "$E2E_TMP/opened" ] || e2e_fail "the help command opened nothing"
opened=$(head -1 "$E2E_TMP/opened")
echo "opened: $opened"
case "$opened" in
"file://$help" | "$help") ;;
*) e2e_fail "the help page opened is not the installed one: $opened" ;;
esac
xdotool key Escape
e2e_exit_program
echo "PASS"
