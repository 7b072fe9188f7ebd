#!/usr/bin/env bash
# お手本を再生 writes the model strokes of 山川 one after another over the template: part-way
# the strokes of 山 are being drawn and 川 is untouched, at its end both characters are
# whole, then the page is exactly as before. On a page with ink a press ends it at once
# with the page unchanged (and draws nothing); express-key code 12 starts it and any code
# ends it; the 筆順 menu starts it too.
#   model_playback.sh PROGRAM SENDER
. "$(dirname "$0")/lib.sh"

SENDER="$2"
CONFIG="$E2E_TMP/config/Tolvanex"
printf '山川\n' > "$E2E_TMP/words.txt"
mkdir -p "$CONFIG"
# The slow pace leaves time to look part-way through.
printf '[System]\nReplaySpeed=0\n' >"$CONFIG/inkwarde.conf"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"
key() { XDG_RUNTIME_DIR="$E2E_TMP/runtime" "$SENDER" "$@"; }

STRIP=30
# Pixels of the last screenshot that differ from the page in ref, in the left and right
# half of the page (山 is left of the middle, 川 right of it).
half_difference() {
    local ref="$1" half="$2" x=0
    [ "$half" = right ] && x=640
    convert "$ref" -crop "640x760+$x+$STRIP" +repage "$E2E_TMP/half-a.png"
    convert "$E2E_TMP/shot.png" -crop "640x760+$x+$STRIP" +repage "$E2E_TMP/half-b.png"
    compare -metric AE "$E2E_TMP/half-a.png" "$E2E_TMP/half-b.png" null: 2>&1 || true
}

# Without a window manager the window takes window shortcuts (F7) once it was clicked: a
# click on the empty middle of the top strip.
xdotool mousemove 640 12 click 1
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/blank.png"

# F7 starts it; part-way (the first stroke of 山 done, its second under way) 川 is untouched.
xdotool key F7
sleep 2.2
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/partway.png"
left=$(half_difference "$E2E_TMP/blank.png" left)
right=$(half_difference "$E2E_TMP/blank.png" right)
[ "$left" -gt 300 ] || e2e_fail "part-way: no model stroke of 山 on show ($left pixels differ)"
[ "$right" = 0 ] || e2e_fail "part-way: 川 is drawn already ($right pixels differ)"

# Its end: the last picture before the page comes back shows both characters whole.
ended=""
for _ in $(seq 1 80); do
    sleep 0.25
    e2e_shot
    if [ "$(e2e_page_difference "$E2E_TMP/blank.png" "$E2E_TMP/shot.png")" = 0 ]; then
        ended=1
        break
    fi
    cp "$E2E_TMP/shot.png" "$E2E_TMP/end.png"
done
[ -n "$ended" ] || e2e_fail "the playback did not end"
cp "$E2E_TMP/end.png" "$E2E_TMP/shot.png"
left_end=$(half_difference "$E2E_TMP/blank.png" left)
right_end=$(half_difference "$E2E_TMP/blank.png" right)
[ "$left_end" -gt "$left" ] || e2e_fail "at its end: 山 is not whole ($left_end, part-way $left)"
[ "$right_end" -gt 300 ] || e2e_fail "at its end: no model strokes of 川 ($right_end pixels differ)"
e2e_expect_same_page "$E2E_TMP/blank.png" "the page after the playback"

# A page with ink: a press part-way ends it at once, draws nothing and leaves the page.
e2e_drag 1 200 100 1080 700 40
e2e_drag 1 1080 100 200 700 40
xdotool mousemove 640 780
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/inked.png"
xdotool key F7
sleep 2.2
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/inked-partway.png"
diff=$(e2e_page_difference "$E2E_TMP/inked.png" "$E2E_TMP/shot.png")
[ "$diff" -gt 300 ] || e2e_fail "on a page with ink: no model on show ($diff pixels differ)"
xdotool mousemove 900 400 click 1
sleep 0.3
e2e_expect_same_page "$E2E_TMP/inked.png" "the inked page after a press during the playback"

# Express-key code 12 starts it, any code ends it (12 again here, then a key's press).
for stop in 12 1; do
    key 12
    sleep 1.5
    e2e_expect_other_page "$E2E_TMP/inked.png" "code 12 started no playback"
    key "$stop"
    [ "$stop" = 1 ] && key 2
    sleep 0.3
    e2e_expect_same_page "$E2E_TMP/inked.png" "the page after code $stop during the playback"
done

# The 筆順 menu's item (accelerator P) starts it; a key ends it.
xdotool mousemove 60 12 click 1
sleep 0.4
xdotool key p
sleep 1.5
e2e_shot
diff=$(e2e_page_difference "$E2E_TMP/inked.png" "$E2E_TMP/shot.png")
[ "$diff" -gt 300 ] || e2e_fail "the menu command started no playback ($diff pixels differ)"
xdotool mousemove 640 780 key Escape
sleep 0.3
e2e_expect_same_page "$E2E_TMP/inked.png" "the page after a key during the playback"
echo PASS
