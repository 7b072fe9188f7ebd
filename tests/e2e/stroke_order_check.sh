#!/usr/bin/env bash
# The stroke-order check with real X input: 川 and 木 traced over their templates in the
# standard order get green circles only, 木 with its third and fourth strokes swapped gets
# a red cross on both; the marks are on the screen only (not in a saved picture, gone with
# the next page), and with the check off the page is exactly as without it.
#   stroke_order_check.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '川\n木\n' > "$E2E_TMP/words.txt"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"

STROKE_ORDER_BUTTON=1040
PREVIOUS_BUTTON=1216
NEXT_BUTTON=1242
ORDER_MENU_BUTTON=115
STRIP=30

# Start and end points of the reference strokes (x0 y0 x1 y1 in the 109 box of the stroke
# data file, rounded) of the two characters.
KAWA="27 26 17 84
54 24 55 76
86 16 87 95"
KI="20 40 87 37
52 10 54 98
51 40 16 80
54 39 94 79"

# The bounding box "x0 y0 x1 y1" of the template's grey glyph in the last screenshot.
glyph_box() {
    convert "$E2E_TMP/shot.png" -crop "1280x$((800 - STRIP))+0+$STRIP" +repage \
        -fill white +opaque '#C0C0C0' -format '%@' info: |
        awk -F'[x+]' -v top="$STRIP" '{ print $3, $4 + top, $3 + $1, $4 + top + $2 }'
}

# Screen points "x0 y0 x1 y1" of stroke k (1-based) of the given strokes, tracing the
# glyph: the strokes' extent is mapped onto the glyph's box.
stroke_points() {
    local strokes="$1" k="$2" box="$3"
    awk -v k="$k" -v box="$box" '
        { s[NR] = $0; for (i = 1; i <= 4; i++) v[NR, i] = $i
          if (NR == 1 || $1 < rx0) rx0 = $1; if (NR == 1 || $3 < rx0) rx0 = $3
          if (NR == 1 || $1 > rx1) rx1 = $1; if ($3 > rx1) rx1 = $3
          if (NR == 1 || $2 < ry0) ry0 = $2; if ($4 < ry0) ry0 = $4
          if (NR == 1 || $2 > ry1) ry1 = $2; if ($4 > ry1) ry1 = $4 }
        END { split(box, g, " ")
              sx = (g[3] - g[1]) / (rx1 - rx0); sy = (g[4] - g[2]) / (ry1 - ry0)
              printf "%d %d %d %d\n", g[1] + (v[k,1] - rx0) * sx, g[2] + (v[k,2] - ry0) * sy,
                     g[1] + (v[k,3] - rx0) * sx, g[2] + (v[k,4] - ry0) * sy }' <<<"$strokes"
}

# Traces stroke k with a gentle wobble, in paced steps as a pen reports them.
trace() {
    read -r x0 y0 x1 y1 <<<"$(stroke_points "$1" "$2" "$3")"
    xdotool mousemove "$x0" "$y0" mousedown 1
    local steps=30
    for i in $(seq 1 "$steps"); do
        local wobble=$(( (i % 7 - 3) ))
        xdotool mousemove $((x0 + (x1 - x0) * i / steps + wobble)) $((y0 + (y1 - y0) * i / steps))
        sleep 0.004
    done
    xdotool mouseup 1
    sleep 0.3
}

# Pixels of the last screenshot's page in the colour "R,G,B".
colour_pixels() {
    convert "$E2E_TMP/shot.png" -crop "1280x$((800 - STRIP))+0+$STRIP" +repage \
        -fill white +opaque "rgb($1)" -fill black -opaque "rgb($1)" \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
GREEN="0,160,0"
RED="224,0,0"
shot_clear() { xdotool mousemove 640 795; sleep 0.2; e2e_shot; }
# Express key 1 (F1) over the page: erase all.
erase_all() { xdotool mousemove 640 790; sleep 0.1; xdotool key --clearmodifiers F1; sleep 0.5; }

xdotool mousemove "$STROKE_ORDER_BUTTON" 12 click 1
sleep 0.3
shot_clear
KAWA_BOX=$(glyph_box)
echo "川 glyph: $KAWA_BOX"
cp "$E2E_TMP/shot.png" "$E2E_TMP/kawa-blank.png"

# --- the check off: strokes get their numbers and nothing else ---
for k in 1 2 3; do trace "$KAWA" "$k" "$KAWA_BOX"; done
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/kawa-off.png"
[ "$(colour_pixels "$GREEN")" = 0 ] && [ "$(colour_pixels "$RED")" = 0 ] ||
    e2e_fail "marks on the page with the check off"
strip_off=$(convert "$E2E_TMP/shot.png" -crop 1280x24+0+0 +repage -format '%#' info:)

# --- the check on through the 筆順 menu ---
xdotool mousemove "$ORDER_MENU_BUTTON" 12 click 1
sleep 0.5
xdotool key c
sleep 0.5
shot_clear
strip_on=$(convert "$E2E_TMP/shot.png" -crop 1280x24+0+0 +repage -format '%#' info:)
[ "$strip_on" != "$strip_off" ] || e2e_fail "no status text in the top strip with the check on"
diff=$(e2e_page_difference "$E2E_TMP/kawa-off.png" "$E2E_TMP/shot.png")
[ "$diff" = 0 ] || e2e_fail "switching the check on changed the page ($diff pixels)"

# Erase all (the page starts over) and write 川 again in its order.
erase_all
shot_clear
diff=$(e2e_page_difference "$E2E_TMP/kawa-blank.png" "$E2E_TMP/shot.png")
[ "$diff" = 0 ] || e2e_fail "erase-all did not bring back the blank page ($diff pixels)"
green=0
for k in 1 2 3; do
    trace "$KAWA" "$k" "$KAWA_BOX"
    shot_clear
    now=$(colour_pixels "$GREEN")
    [ "$now" -gt "$green" ] || e2e_fail "川 stroke $k: no new green circle ($now after $green)"
    green=$now
    [ "$(colour_pixels "$RED")" = 0 ] || e2e_fail "川 stroke $k: a red cross"
done
cp "$E2E_TMP/shot.png" "$E2E_TMP/kawa-checked.png"

# --- 木 in order, then with strokes 3 and 4 swapped ---
xdotool mousemove "$NEXT_BUTTON" 12 click 1
sleep 0.6
shot_clear
[ "$(colour_pixels "$GREEN")" = 0 ] || e2e_fail "the marks stayed after the page switch"
KI_BOX=$(glyph_box)
echo "木 glyph: $KI_BOX"
for k in 1 2 3 4; do trace "$KI" "$k" "$KI_BOX"; done
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/ki-right.png"
[ "$(colour_pixels "$RED")" = 0 ] || e2e_fail "木 in order got a red cross"
ki_green=$(colour_pixels "$GREEN")
[ "$ki_green" -gt "$((green * 3 / 4))" ] || e2e_fail "木 in order: too few green marks ($ki_green)"

erase_all
for k in 1 2; do trace "$KI" "$k" "$KI_BOX"; done
trace "$KI" 4 "$KI_BOX"
shot_clear
red=$(colour_pixels "$RED")
[ "$red" -gt 0 ] || e2e_fail "木's fourth stroke written third got no red cross"
trace "$KI" 3 "$KI_BOX"
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/ki-swapped.png"
red2=$(colour_pixels "$RED")
[ "$red2" -gt "$((red * 3 / 2))" ] || e2e_fail "木's third stroke written fourth got no second cross ($red2 after $red)"

# --- a saved picture has no marks ---
e2e_save_as "checked.png"
saved="$E2E_TMP/home/Documents/checked.png"
for _ in $(seq 1 50); do [ -f "$saved" ] && break; sleep 0.1; done
[ -f "$saved" ] || e2e_fail "no picture saved"
sleep 0.3
for c in "$GREEN" "$RED"; do
    n=$(convert "$saved" -fill white +opaque "rgb($c)" -fill black -opaque "rgb($c)" \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
    [ "$n" = 0 ] || e2e_fail "the saved picture has $n pixels of the marks' colour $c"
done
# The strokes themselves are in it: the page without the marks.
n=$(convert "$saved" -colorspace gray -format '%[fx:int(255*minima)]' info:)
[ "$n" -lt 60 ] || e2e_fail "the saved picture has no number discs ($n)"

# --- back to 川: the marks are gone and the page is the one written with the check off ---
xdotool mousemove "$PREVIOUS_BUTTON" 12 click 1
sleep 0.6
shot_clear
[ "$(colour_pixels "$GREEN")" = 0 ] || e2e_fail "marks came back with the page"
# The two pages were written by two runs of paced X input; on a busy machine the X server
# may merge a pointer move now and then, which shifts a few dozen pixels of ink. The marks
# themselves are checked by colour above; here the ink must agree up to such a move.
diff=$(e2e_page_difference "$E2E_TMP/kawa-off.png" "$E2E_TMP/shot.png")
[ "$diff" -lt 400 ] || e2e_fail "川 written with the check on differs from the check off ($diff pixels)"
echo PASS
