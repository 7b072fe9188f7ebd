#!/usr/bin/env bash
# 筆順を再生 redraws a written word stroke by stroke: part-way through fewer strokes show,
# at its end the page is as before; a press during it ends it with the whole page shown.
# A stroke across an earlier stroke's end disc leaves the disc readable with the numbers
# on top (the default) and covers it with them off.
#   demo_replay.sh PROGRAM
. "$(dirname "$0")/lib.sh"

CONFIG="$E2E_TMP/config/Tolvanex"
printf '山川\n' > "$E2E_TMP/words.txt"
mkdir -p "$CONFIG"
# The slow pace leaves time to look part-way through.
printf '[System]\nReplaySpeed=0\n' >"$CONFIG/inkwarde.conf"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"

# Undo and redo are on the tool bar, as from the first start.
STROKE_ORDER_BUTTON=991
xdotool mousemove "$STROKE_ORDER_BUTTON" 12 click 1
sleep 0.3

for x in 250 330 410 850; do e2e_drag 1 "$x" 40 "$x" 140 25; done
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/written.png"

# Part-way: the first stroke is back, the last is not yet.
xdotool key F6
sleep 0.7
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/partway.png"
e2e_expect_pixel 250 90 "254 154 154" 12 "part-way: the first stroke"
e2e_expect_pixel 850 90 "255 255 255" 12 "part-way: the fourth stroke not yet drawn"
# At the end (4 strokes of 100 px at 250 px/s with pauses: under 4 s) the page is as before.
sleep 4
e2e_expect_same_page "$E2E_TMP/written.png" "the page after the replay"

# A press part-way ends it at once with the whole page, and draws nothing.
xdotool key F6
sleep 0.5
xdotool mousemove 640 500 click 1
sleep 0.3
e2e_expect_same_page "$E2E_TMP/written.png" "the page after a press during the replay"
# The same from the menu.
xdotool mousemove 60 12 click 1
sleep 0.4
xdotool key r
sleep 0.5
e2e_shot
diff=$(e2e_page_difference "$E2E_TMP/written.png" "$E2E_TMP/shot.png")
[ "$diff" -gt 100 ] || e2e_fail "the menu command started no replay ($diff pixels differ)"
xdotool mousemove 640 500 key Escape
sleep 0.3
e2e_expect_same_page "$E2E_TMP/written.png" "the page after a key during the replay"

# Discs: a stroke that ends at (600, 500), then one across its end disc from the left.
disc_check() {
    e2e_drag 1 600 380 600 500 25
    e2e_drag 1 520 500 680 500 40
    xdotool mousemove 640 700
    sleep 0.3
    e2e_shot
}
# Black disc pixels and light digit pixels in the disc around (600, 500), off the line
# of the crossing stroke; and the colour on that line just left of the digits.
disc_dark() { e2e_darkest_near 600 500 9; }
disc_light() {
    convert "$E2E_TMP/shot.png" -crop 14x14+593+493 +repage -colorspace gray \
        -format '%[fx:int(255*maxima)]' info:
}
disc_check
cp "$E2E_TMP/shot.png" "$E2E_TMP/discs-on-top.png"
[ "$(disc_dark)" -lt 40 ] || e2e_fail "numbers on top: the end disc's black is gone"
[ "$(disc_light)" -gt 200 ] || e2e_fail "numbers on top: the end disc's digit is gone"
on_top_line=$(e2e_pixel 592 500)

# Again with the numbers under later ink.
e2e_kill_program TERM
printf '[System]\nNumbersOnTop=0\n' >"$CONFIG/inkwarde.conf"
e2e_start_program "$1" "$E2E_TMP/words.txt"
xdotool mousemove "$STROKE_ORDER_BUTTON" 12 click 1
sleep 0.3
disc_check
cp "$E2E_TMP/shot.png" "$E2E_TMP/discs-under.png"
under_line=$(e2e_pixel 592 500)
[ "$under_line" != "$on_top_line" ] || e2e_fail "numbers under ink: the disc looks the same ($under_line)"
read -r r g b <<<"$under_line"
[ "$r" -gt 200 ] || e2e_fail "numbers under ink: the crossing stroke does not cover the disc ($under_line)"
echo PASS
