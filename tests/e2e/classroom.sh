#!/usr/bin/env bash
# 教室表示 (classroom display): 語 written in stroke order with the stroke-order pen, once
# with the switch off and once with it stored on. Off: the translucent highlighter, two-tone
# where a stroke leaves the grey template, the normal tool bar. On: the strokes opaque (one
# colour across a stroke, over the template and beside it) in the strong colours, the
# discs and their digits larger (about 1.5 times the black of the discs), the tool bar at
# the large size.
#   classroom.sh PROGRAM
. "$(dirname "$0")/lib.sh"

CONFIG="$E2E_TMP/config/Tolvanex"
printf '語\n' > "$E2E_TMP/words.txt"

# 語 in the 109 box, stroke by stroke in order, "x y ..." along each stroke: 言 (dot, three
# horizontals, 口) and 吾 (五, 口).
GO="22 12 28 20
10 30 26 30 42 30
15 42 37 42
15 53 37 53
16 65 16 90
16 65 36 65 36 90
16 88 36 88
52 15 75 15 98 15
72 15 68 48
58 32 90 32 88 48
50 48 75 48 100 48
58 60 58 92
58 60 92 60 92 92
58 90 92 90"

# The strong colours as composed at full coverage (each channel * 255 / 256), in the order
# of the colour cycle: stroke k has entry k mod 7.
STRONG=("189,0,149" "199,0,39" "169,63,0" "115,99,0" "0,115,0" "0,69,219" "119,0,199")

# The height of the top strip, from its right part (the tool buttons on white): a few
# pixels below the lowest pixel that is not white (30 for the normal tool bar).
strip_height() {
    convert "$E2E_TMP/shot.png" -crop 400x200+880+0 +repage -fuzz 3% -format '%@' info: |
        awk -F'[x+]' '{ print $4 + $2 + 6 }'
}

trace() { e2e_trace "$GO" "$1" "$BOX" 8 0 0.25; }

colour_pixels() { e2e_colour_pixels "$1" "$STRIP"; }

# Distinct colours on a column 21 pixels tall across the middle of stroke 2 (the long
# horizontal of 言): the pen is wider than the template's stroke, so the column crosses ink
# over the grey and over white.
across_stroke_colours() {
    local -a p
    read -r -a p <<<"$(stroke_points "$GO" 2 "$BOX")"
    convert "$E2E_TMP/shot.png" -crop "1x21+${p[2]}+$((p[3] - 10))" +repage -unique-colors \
        -format '%w' info:
}

# Writes 語 in order on a fresh start of the program and keeps the screenshot as NAME.
write_go() {
    e2e_start_program "$PROGRAM" "$E2E_TMP/words.txt"
    xdotool mousemove 640 795
    sleep 0.3
    e2e_shot
    STRIP=$(strip_height)
    [ "$STRIP" -gt 0 ] || e2e_fail "$1: no page below the top strip"
    BOX=$(glyph_box)
    echo "$1: strip $STRIP, 語 glyph $BOX"
    for k in $(seq 1 14); do trace "$k"; done
    xdotool mousemove 640 795
    sleep 0.3
    e2e_shot
    cp "$E2E_TMP/shot.png" "$E2E_TMP/classroom-$1.png"
    BLACK=$(colour_pixels "0,0,0")
    ACROSS=$(across_stroke_colours)
    e2e_kill_program TERM
}

PROGRAM="$1"
mkdir -p "$CONFIG"
e2e_start_x

# --- off: the stroke-order pen chosen at start, nothing else stored ---
printf '[System]\nStartOrder=1\n' >"$CONFIG/inkwarde.conf"
write_go off
STRIP_OFF=$STRIP
BLACK_OFF=$BLACK
[ "$(colour_pixels "254,254,154")" -gt 300 ] || e2e_fail "off: no pale yellow highlighter stroke 3"
for c in "${STRONG[@]}"; do
    [ "$(colour_pixels "$c")" = 0 ] || e2e_fail "off: the strong colour $c on the page"
done
[ "$ACROSS" -ge 2 ] || e2e_fail "off: the highlighter is one colour across stroke 2 ($ACROSS)"

# --- on: the stored switch ---
printf '[System]\nStartOrder=1\nClassroomDisplay=1\n' >"$CONFIG/inkwarde.conf"
write_go on
[ "$STRIP" -gt "$((STRIP_OFF * 3 / 2))" ] || e2e_fail "on: the tool bar is not the large one (strip $STRIP, off $STRIP_OFF)"
for i in "${!STRONG[@]}"; do
    n=$(colour_pixels "${STRONG[$i]}")
    echo "on: strong colour $i (${STRONG[$i]}): $n pixels"
    [ "$n" -gt 300 ] || e2e_fail "on: strong colour $i (${STRONG[$i]}) missing ($n pixels)"
done
[ "$(colour_pixels "254,254,154")" = 0 ] || e2e_fail "on: a pale highlighter colour on the page"
[ "$ACROSS" = 1 ] || e2e_fail "on: stroke 2 is not one colour across its width ($ACROSS colours)"
echo "black of the discs: off $BLACK_OFF, on $BLACK"
[ "$((BLACK * 10))" -gt "$((BLACK_OFF * 18))" ] ||
    e2e_fail "on: discs and digits not larger ($BLACK black pixels, $BLACK_OFF off)"
echo PASS
