#!/usr/bin/env bash
# Stroke numbers that neither jump nor start again. On a word of one character, two
# strokes of the stroke-order pen, then the settings dialog opened and closed with Escape:
# the third stroke shows 3 in its disc and has stroke 3's colour (the dialog's width list
# leaves the numbers alone). On 山川 with 筆順チェック on, stroke 1 of 山, the next word and
# back: stroke 2 of 山 gets 2 (its colour) and a green circle, no red cross.
#   stroke_numbers.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '山\n山川\n日本\n' > "$E2E_TMP/words.txt"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"
window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)

# Undo and redo are on the tool bar, as from the first start.
STROKE_ORDER_BUTTON=990
PREVIOUS_BUTTON=1217
NEXT_BUTTON=1242
ORDER_MENU_BUTTON=115
STRIP=30

press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers "$1"
    sleep 0.4
}
shot_clear() { xdotool mousemove 640 795; sleep 0.2; e2e_shot; }
# The disc of a stroke that starts at (x, y), cropped from screenshot file.
disc_crop() { convert "$1" -crop "40x38+$(($2 - 20))+$(($3 - 16))" +repage "$4"; }
crop_difference() { compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 || true; }

# --- 山: the settings dialog between the second and the third stroke ---
xdotool mousemove "$STROKE_ORDER_BUTTON" 12 click 1
sleep 0.3
# Left of the glyph, over white.
e2e_drag 1 120 200 120 400 25
e2e_drag 1 170 200 170 400 25
xdotool mousemove 20 12 click 1
sleep 0.5
xdotool key e
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 || e2e_fail "the settings dialog did not open"
sleep 0.8 # its width list painted
xdotool key Escape
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 && e2e_fail "Escape did not close the dialog"
e2e_drag 1 220 200 220 400 25
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/three.png"
# Colours at the highlighter opacity over white: 1 red, 2 orange, 3 yellow.
e2e_expect_pixel 120 300 "254 154 154" 12 "stroke 1 (red)"
e2e_expect_pixel 170 300 "254 194 154" 12 "stroke 2 (orange)"
e2e_expect_pixel 220 300 "254 254 154" 12 "stroke 3 after the dialog (yellow)"
# The disc "3": as a known-good run showed it, and as the page replayed from its strokes
# (undo and redo) shows it.
disc_crop "$E2E_TMP/three.png" 220 200 "$E2E_TMP/disc-live.png"
diff=$(crop_difference "$(dirname "$0")/data/stroke_order_disc_3.png" "$E2E_TMP/disc-live.png")
[ "$diff" -le 10 ] || e2e_fail "the third stroke's disc does not show 3 ($diff pixels differ)"
press ctrl+z
press ctrl+y
shot_clear
disc_crop "$E2E_TMP/shot.png" 220 200 "$E2E_TMP/disc-replayed.png"
diff=$(crop_difference "$E2E_TMP/disc-live.png" "$E2E_TMP/disc-replayed.png")
[ "$diff" -le 10 ] || e2e_fail "the disc written live differs from its replay ($diff pixels)"
disc_crop "$E2E_TMP/three.png" 170 200 "$E2E_TMP/disc-2.png"
diff=$(crop_difference "$E2E_TMP/disc-2.png" "$E2E_TMP/disc-live.png")
[ "$diff" -gt 100 ] || e2e_fail "the discs 2 and 3 look alike ($diff pixels differ)"

# --- 山川 with the check on: stroke 2 of 山 after leaving the page and coming back ---
xdotool mousemove "$NEXT_BUTTON" 12 click 1
sleep 0.6
xdotool mousemove "$ORDER_MENU_BUTTON" 12 click 1
sleep 0.5
xdotool key c
sleep 0.5

# 山's reference strokes: 12 points "x y ..." evenly spaced along each stroke in the 109
# box of KanjiVG, rounded.
YAMA="52 16 55 21 55 27 55 33 55 39 55 45 55 51 55 57 55 63 55 69 55 75 54 80
21 54 22 63 22 72 20 81 25 85 34 84 43 83 52 82 61 81 70 80 79 80 88 79
89 49 91 52 91 56 90 59 90 63 90 66 89 70 89 73 89 77 88 80 88 84 88 87"

# Traces stroke k along its points in paced steps, as a pen reports them.
trace() { e2e_trace "$YAMA" "$1" "$BOX" 5 0 0.3; }
colour_pixels() { e2e_colour_pixels "$1" "$STRIP"; }
GREEN="0,160,0"
RED="224,0,0"

shot_clear
BOX=$(glyph_box 640) # 山, the left half
echo "山 glyph: $BOX"
trace 1
shot_clear
green=$(colour_pixels "$GREEN")
[ "$green" -gt 0 ] && [ "$(colour_pixels "$RED")" = 0 ] || e2e_fail "stroke 1 of 山 was not judged right"

xdotool mousemove "$NEXT_BUTTON" 12 click 1
sleep 0.6
xdotool mousemove "$PREVIOUS_BUTTON" 12 click 1
sleep 0.6
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/back.png"
trace 2
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/second.png"
[ "$(colour_pixels "$RED")" = 0 ] || e2e_fail "stroke 2 of 山 after coming back got a red cross"
[ "$(colour_pixels "$GREEN")" -gt 0 ] || e2e_fail "stroke 2 of 山 after coming back got no green circle"
# Its colour is stroke 2's (orange: green well above blue), not stroke 1's red.
read -r -a p <<<"$(stroke_points "$YAMA" 2 "$BOX")"
read -r r g b <<<"$(e2e_pixel "${p[18]}" "${p[19]}")"
[ $((g - b)) -gt 20 ] || e2e_fail "stroke 2 of 山 is not orange at (${p[18]}, ${p[19]}): ($r $g $b)"
echo PASS
