#!/usr/bin/env bash
# 田の字 practice guides: switched on, squares with dotted centre crosses lie around each
# character under the grey template and cover the whiteboard; the characters' columns
# and the numbering of strokes stay as without them.
#   practice_guides.sh PROGRAM
. "$(dirname "$0")/lib.sh"

CONFIG="$E2E_TMP/config/Tolvanex"
printf '山川\n' > "$E2E_TMP/words.txt"
# Undo and redo are on the tool bar, as from the first start.
STROKE_ORDER_BUTTON=991
BOARD_BUTTON=1267

# Pixels of the last screenshot's page in the guides' light red (244 200 200).
guide_pixels() {
    convert "$E2E_TMP/shot.png" -crop 1280x760+0+30 +repage -fuzz 3% -fill white \
        +opaque '#F4C8C8' -fill black -opaque '#F4C8C8' -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

# Writes a stroke in each character and checks their colours: both are first strokes.
strokes_check() {
    xdotool mousemove "$STROKE_ORDER_BUTTON" 12 click 1
    sleep 0.3
    for x in 250 330 850; do e2e_drag 1 "$x" 40 "$x" 140 25; done
    xdotool mousemove 640 700
    sleep 0.3
    e2e_shot
    e2e_expect_pixel 250 90 "254 154 154" 12 "$1: first stroke of the first character"
    e2e_expect_pixel 330 90 "254 194 154" 12 "$1: second stroke of the first character"
    e2e_expect_pixel 850 90 "254 154 154" 12 "$1: first stroke of the second character"
}

mkdir -p "$CONFIG"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/plain.png"
[ "$(guide_pixels)" -lt 50 ] || e2e_fail "guides shown while switched off"
strokes_check "without guides"
e2e_kill_program TERM

printf '[System]\nPracticeGuides=1\n' >"$CONFIG/inkwarde.conf"
e2e_start_program "$1" "$E2E_TMP/words.txt"
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/guides.png"
n=$(guide_pixels)
[ "$n" -gt 3000 ] || e2e_fail "no practice squares on the template ($n guide pixels)"
# The grey of the template is where it was: its darkest pixels are unchanged.
convert "$E2E_TMP/plain.png" -crop 1280x760+0+30 +repage -threshold 80% "$E2E_TMP/grey-a.png"
convert "$E2E_TMP/guides.png" -crop 1280x760+0+30 +repage -fill white -fuzz 3% -opaque '#F4C8C8' \
    -threshold 80% "$E2E_TMP/grey-b.png"
moved=$(compare -metric AE "$E2E_TMP/grey-a.png" "$E2E_TMP/grey-b.png" null: 2>&1 || true)
[ "${moved%%.*}" -lt 3000 ] || e2e_fail "the template text moved with the guides ($moved pixels)"
strokes_check "with guides"

xdotool mousemove "$BOARD_BUTTON" 12 click 1
sleep 0.6
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/board.png"
n=$(guide_pixels)
[ "$n" -gt 3000 ] || e2e_fail "no practice squares on the whiteboard ($n guide pixels)"
echo PASS
