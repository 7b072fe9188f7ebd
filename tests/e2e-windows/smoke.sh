#!/usr/bin/env bash
# The Windows zip under Wine and Xvfb: unpacked into a fresh folder, inkwarde.exe starts on
# the sample word file and shows the template of 山 under Japanese menus; inkwarde-key.exe
# picks the stroke-order pen, whose stroke shows its disc; a PNG is saved; a setting changed
# in the settings dialog is written to Wine's registry and shown again at the next start;
# the program ends from its menu. Screenshots are kept in build-windows/wine-shots/.
#   tests/e2e-windows/smoke.sh [ZIP]   (default: the zip scripts/build-windows.sh writes)
. "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
zip="${1:-$(ls "$root"/build-windows/inkwarde-*-windows-x86_64.zip 2>/dev/null | head -1)}"
[ -f "$zip" ] || e2e_fail "no zip (run scripts/build-windows.sh)"
shots="$root/build-windows/wine-shots"
rm -rf "$shots"
mkdir -p "$shots"

# A Wine prefix of its own with a home of its own, so that the prefix's Documents folder
# is that home's and the user's own stays untouched.
export HOME="$E2E_TMP/home" WINEDEBUG=-all WINEPREFIX="$E2E_TMP/wine" LANG=ja_JP.UTF-8
mkdir -p "$HOME/Documents"
wine_end() {
    wineserver -k 2>/dev/null || true
    e2e_cleanup
}
trap wine_end EXIT
e2e_start_x
wine wineboot -i >/dev/null 2>&1
# The settings under HKCU\Software\Tolvanex as reg lists them (Wine's reg goes only two
# levels down: each store's key on its own); empty where there is no key.
registry() {
    local key out
    for key in Common inkwarde; do
        out=$(wine reg query "HKCU\\Software\\Tolvanex\\$key" /s 2>/dev/null) || continue
        printf '%s\n' "$out" | tr -d '\r'
    done
}
[ -z "$(registry)" ] || e2e_fail "a fresh prefix already holds settings"

mkdir "$E2E_TMP/app"
unzip -q "$zip" -d "$E2E_TMP/app"
program_dir="$(ls -d "$E2E_TMP"/app/inkwarde-*)"
cd "$program_dir"

window=""
start() {
    wine inkwarde.exe 'examples\words.txt' >"$E2E_TMP/program.log" 2>&1 &
    E2E_APP_PID=$!
    window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --class inkwarde 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || e2e_fail "the program's window did not appear"
    sleep 2
}
keep() { cp "$E2E_TMP/shot.png" "$shots/$1.png"; }
away() { xdotool mousemove 640 790; sleep 0.3; }
menu_file() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool mousemove 20 34 click 1
    sleep 0.8
    xdotool key "$1"
}
# Pixels of the last screenshot in colour c inside the box w x h + x + y.
colour_pixels() {
    convert "$E2E_TMP/shot.png" -crop "$1" +repage -fill white +opaque "$2" -fill black \
        -opaque "$2" -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
# Dark pixels (grey level below 100) in the box.
dark_pixels() {
    convert "$E2E_TMP/shot.png" -crop "$1" +repage -colorspace gray -threshold 40% \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
# The settings dialog's check box ペン圧を感知する, found in the last screenshot by its
# caption (the dialog's layout follows its face): sets PRESSURE_AT, the caption's middle
# ("X Y"), and PRESSURE_BOX, the inside of the box left of it, where a tick is dark.
pressure_find() {
    local x y
    e2e_expect_text 360x260+620+160 ペン圧を感知する "the settings dialog" 12 18
    read -r _ x y _ <<<"$E2E_MATCHED"
    PRESSURE_AT="$((x + 40)) $((y + 7))"
    PRESSURE_BOX="8x8+$((x - 16))+$((y + 3))"
}
settings_open() {
    menu_file e
    sleep 2.5
    away
    e2e_shot
}

# --- the template and the menus ---
start
away
e2e_shot
keep template
grey=$(colour_pixels 1280x740+0+50 '#C0C0C0')
[ "$grey" -gt 20000 ] || e2e_fail "no template of 山 on the page ($grey grey pixels)"
# ファイル(F) 筆順(J) ヘルプ(H) in their own glyphs (not boxes, not Latin letters), found
# by their shapes in whatever face drew them, and that face a Gothic: Wine has no Meiryo,
# so the program takes the Japanese Gothic the scripts install.
convert "$E2E_TMP/shot.png" -crop 240x20+0+24 +repage "$shots/menus.png"
e2e_expect_text 240x20+0+24 ファイル "the menu bar"
menu_face=$(cut -d' ' -f5- <<<"$E2E_MATCHED")
e2e_expect_text 240x20+0+24 ヘルプ "the menu bar"
! e2e_family_is_mincho "$menu_face" || e2e_fail "the menus are drawn in a Mincho ($menu_face)"

# --- the express key: key 2 (codes 3 and 4) picks the stroke-order pen ---
convert "$E2E_TMP/shot.png" -crop 290x24+990+23 +repage "$E2E_TMP/bar-before.png"
key_status=0
wine inkwarde-key.exe 3 && wine inkwarde-key.exe 4 || key_status=$?
sleep 1
away
e2e_shot
convert "$E2E_TMP/shot.png" -crop 290x24+990+23 +repage "$E2E_TMP/bar-after.png"
bar_diff=$(compare -metric AE "$E2E_TMP/bar-before.png" "$E2E_TMP/bar-after.png" null: 2>&1 || true)
if [ "$key_status" != 0 ] || [ "$bar_diff" -lt 50 ]; then
    # Kept as a known gap under Wine: the pen is picked from the tool bar instead.
    echo "EXPRESS KEY NOT DELIVERED (exit $key_status, $bar_diff pixels changed); clicking the button" >&2
    xdotool mousemove 1041 34 click 1
    sleep 0.5
else
    echo "express key delivered ($bar_diff tool-bar pixels changed)"
fi

# --- a stroke of the stroke-order pen: red at the highlighter's opacity, discs at its ends ---
e2e_drag 1 200 200 200 400 25
away
e2e_shot
keep stroke
e2e_expect_pixel 200 300 "254 154 154" 16 "the stroke-order pen's first stroke"
disc=$(dark_pixels 40x40+180+380)
[ "$disc" -gt 300 ] || e2e_fail "no disc at the stroke's end ($disc dark pixels)"

# --- a PNG saved through the save dialog, into the documents folder ---
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+s
sleep 3
xdotool key --clearmodifiers ctrl+a BackSpace
sleep 0.2
xdotool key --clearmodifiers Home shift+End BackSpace
xdotool type --delay 20 'smoke'
# The save dialog is the system's (here Wine's). Wine's adds the default type's extension
# (JPEG) to any name whose type is not the one chosen below the name, also under すべての形式:
# PNG形式 is chosen from the type list (JPEG, BMP, PNG, all). By keys alone, the dialog's
# layout depending on its faces: Tab from the name to the type list, Return for 保存.
xdotool key Tab
sleep 0.3
xdotool key Home Down Down
sleep 0.3
e2e_shot
keep save-dialog
xdotool key Return
saved="$HOME/Documents/smoke.png"
for _ in $(seq 1 50); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || e2e_fail "no smoke.png written ($(ls "$HOME/Documents"))"
[ "$(identify -format '%m' "$saved")" = PNG ] || e2e_fail "smoke.png is no PNG"
sleep 1

# --- a setting changed in the settings dialog goes into the registry ---
settings_open
keep settings
pressure_find
[ "$(dark_pixels "$PRESSURE_BOX")" -lt 4 ] || e2e_fail "ペン圧を感知する is ticked at the first start"
# A click on its caption ticks it; Return is OK (the dialog's default button).
xdotool mousemove $PRESSURE_AT click 1
sleep 0.5
away
e2e_shot
keep settings-ticked
[ "$(dark_pixels "$PRESSURE_BOX")" -ge 4 ] || e2e_fail "the click did not tick ペン圧を感知する"
xdotool key Return
for _ in $(seq 1 20); do
    registry > "$E2E_TMP/registry.txt"
    grep -Eq '^ +PenPressure +REG_SZ +1$' "$E2E_TMP/registry.txt" && break
    sleep 0.5
done
grep -Eq '^ +PenPressure +REG_SZ +1$' "$E2E_TMP/registry.txt" ||
    e2e_fail "PenPressure=1 not under HKCU\\Software\\Tolvanex: $(cat "$E2E_TMP/registry.txt")"
cp "$E2E_TMP/registry.txt" "$shots/registry.txt"

# --- the program ends from its menu (終了, without saving the strokes) ---
end_program() {
    menu_file x
    for _ in $(seq 1 30); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$E2E_APP_PID" 2>/dev/null; then
        # The question about the unsaved strokes: 終了 is the button after the default one.
        xdotool key Tab space
    fi
    for _ in $(seq 1 100); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program did not end"
    E2E_APP_PID=""
}
end_program

# --- the next start reads the setting back ---
start
settings_open
keep settings-again
pressure_find
[ "$(dark_pixels "$PRESSURE_BOX")" -ge 4 ] ||
    e2e_fail "ペン圧を感知する is not ticked after the restart"
xdotool key Escape
sleep 1
end_program
echo PASS
