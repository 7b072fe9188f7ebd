#!/usr/bin/env bash
# The stroke-order check with real X input: 川, 木 and 右 traced along their strokes over
# their templates in the standard order get green circles only; 木 with its fourth stroke
# written third gets a red cross with its reason beside it in text as tall as the cross
# ("3画目の番"), and its third stroke, still due, written then gets a green circle; 右 in the
# Chinese order (its horizontal before its falling stroke) gets a red cross on the
# horizontal and a green circle on the falling stroke, still due, and the horizontal written
# again and the strokes after it get green circles. The marks are on the screen
# only (not in a saved picture, gone with the next page), and with the check off the page is
# exactly as without it. With the model on as well, 右's horizontal written first leaves the
# orange highlight on its falling stroke (1), and the status counts the cross and names
# stroke 1.
#   stroke_order_check.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '川\n木\n右\n' > "$E2E_TMP/words.txt"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"

# Undo and redo are on the tool bar, as from the first start.
STROKE_ORDER_BUTTON=990
PREVIOUS_BUTTON=1216
NEXT_BUTTON=1242
ORDER_MENU_BUTTON=115
STRIP=30

# The reference strokes of the three characters, one a line: 8 points "x y ..." evenly spaced
# along each stroke in the 109 box of the stroke data file, rounded.
KAWA="27 26 28 34 28 43 28 51 26 60 25 68 22 77 17 84
54 24 55 31 55 38 55 46 55 53 55 61 55 68 55 76
86 16 87 27 87 38 87 49 87 61 87 72 87 83 87 95"
KI="20 40 29 40 39 39 48 38 58 37 68 37 77 36 87 37
52 10 54 23 54 35 54 48 54 61 54 73 54 86 54 98
51 40 48 47 43 53 39 59 33 65 28 71 22 76 16 80
54 39 60 45 65 51 71 57 76 63 82 69 87 75 94 79"
MIGI="54 22 52 30 50 38 46 46 42 54 37 61 31 68 25 74
13 42 25 42 37 41 49 40 61 38 73 37 86 36 98 37
42 66 43 70 44 75 45 79 45 83 46 87 46 92 47 96
43 68 53 67 62 66 71 65 80 64 82 72 81 81 79 90
47 93 52 93 57 93 62 92 66 92 71 91 76 91 81 91"

# Traces stroke k along its points with a gentle wobble, in paced steps as a pen reports
# them.
trace() { e2e_trace "$1" "$2" "$3" 6 2 0.3; }

colour_pixels() { e2e_colour_pixels "$1" "$STRIP"; }
# "width height left top" of the pixels in the colour "R,G,B" in the part "WxH+X+Y" of the
# last screenshot (the page below the strip when not given).
colour_box() {
    convert "$E2E_TMP/shot.png" -crop "${2:-1280x$((800 - STRIP))+0+$STRIP}" +repage \
        -fill white +opaque "rgb($1)" -fill black -opaque "rgb($1)" -trim \
        -format '%w %h %X %Y' info: | tr -d '+'
}
GREEN="0,160,0"
RED="224,0,0"
ORANGE="255,140,30"
# Pixels in the colour "R,G,B" in the part "WxH+X+Y" of the last screenshot.
crop_pixels() {
    convert "$E2E_TMP/shot.png" -crop "$2" +repage \
        -fill white +opaque "rgb($1)" -fill black -opaque "rgb($1)" \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
red_pixels() { crop_pixels "$RED" "$1"; }
# Orange pixels within 8 of the middle points (the third to the sixth of eight) of stroke k
# of the strokes given, traced on the glyph box.
orange_near() {
    local -a p
    read -r -a p <<<"$(stroke_points "$1" "$2" "$3")"
    local n=0 i
    for i in 4 6 8 10; do
        n=$((n + $(crop_pixels "$ORANGE" "17x17+$((p[i] - 8))+$((p[i + 1] - 8))")))
    done
    echo "$n"
}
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
# The cross says why: "3画目の番" beside it, bold red text at least as tall as the cross.
cp "$E2E_TMP/shot.png" "$E2E_TMP/ki-reason.png"
read -r mw mh mx my <<<"$(colour_box "$RED")"
my=$((my + STRIP))
echo "木 cross and reason: ${mw}x${mh} at $mx,$my"
[ "$mw" -ge 120 ] || e2e_fail "no reason beside the cross (red only ${mw} pixels wide)"
# The cross is the 38 red columns at one end (the end next to its stroke); the text fills the rest
# beyond a gap without red.
CROSS=38
if [ "$(red_pixels "4x${mh}+$((mx + CROSS))+${my}")" = 0 ]; then
    cross_at=$mx text_at=$((mx + CROSS))
else
    cross_at=$((mx + mw - CROSS)) text_at=$mx
fi
read -r cw ch _ _ <<<"$(colour_box "$RED" "${CROSS}x${mh}+${cross_at}+${my}")"
read -r tw th _ _ <<<"$(colour_box "$RED" "$((mw - CROSS))x${mh}+${text_at}+${my}")"
echo "cross ${cw}x${ch}, reason ${tw}x${th}"
[ "$th" -ge "$ch" ] || e2e_fail "the reason (${th} high) is lower than its cross (${ch})"
[ "$tw" -ge $((4 * th)) ] || e2e_fail "the reason is no text of several characters (${tw}x${th})"
convert "$E2E_TMP/shot.png" -crop "$((mw + 40))x$((mh + 40))+$((mx - 20))+$((my - 20))" +repage \
    "$E2E_TMP/ki-reason-mark.png"
green=$(colour_pixels "$GREEN")
# The third stroke is still due: written now, it is right.
trace "$KI" 3 "$KI_BOX"
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/ki-swapped.png"
red2=$(colour_pixels "$RED")
green2=$(colour_pixels "$GREEN")
[ "$green2" -gt "$((green + 200))" ] || e2e_fail "木's third stroke, still due, got no green circle ($green2 after $green)"
[ "$red2" -lt "$((red * 5 / 4))" ] || e2e_fail "木's third stroke, still due, got a cross ($red2 after $red)"

# --- 右 in order, then in the Chinese order: its horizontal (2) before its falling
# stroke (1) ---
xdotool mousemove "$NEXT_BUTTON" 12 click 1
sleep 0.6
shot_clear
MIGI_BOX=$(glyph_box)
echo "右 glyph: $MIGI_BOX"
for k in 1 2 3 4 5; do trace "$MIGI" "$k" "$MIGI_BOX"; done
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/migi-right.png"
[ "$(colour_pixels "$RED")" = 0 ] || e2e_fail "右 in order got a red cross"
migi_green=$(colour_pixels "$GREEN")
[ "$migi_green" -gt "$((ki_green))" ] || e2e_fail "右 in order: too few green marks ($migi_green)"
erase_all
trace "$MIGI" 2 "$MIGI_BOX"
shot_clear
red=$(colour_pixels "$RED")
[ "$red" -gt 0 ] || e2e_fail "右's horizontal written first got no red cross"
[ "$(colour_pixels "$GREEN")" = 0 ] || e2e_fail "右's horizontal written first got a green circle"
trace "$MIGI" 1 "$MIGI_BOX"
shot_clear
red2=$(colour_pixels "$RED")
[ "$red2" -lt "$((red * 5 / 4))" ] || e2e_fail "右's falling stroke, still due, got a cross ($red2 after $red)"
[ "$(colour_pixels "$GREEN")" -gt 200 ] || e2e_fail "右's falling stroke, still due, got no green circle"
# The horizontal is due now: written again, it and the strokes after it are right.
for k in 2 3 4 5; do trace "$MIGI" "$k" "$MIGI_BOX"; done
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/migi-chinese.png"
[ "$(colour_pixels "$GREEN")" -gt "$((migi_green * 3 / 4))" ] ||
    e2e_fail "右's horizontal written again and its last three strokes got no green circles"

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
for _ in 1 2; do
    xdotool mousemove "$PREVIOUS_BUTTON" 12 click 1
    sleep 0.6
done
shot_clear
[ "$(colour_pixels "$GREEN")" = 0 ] || e2e_fail "marks came back with the page"
# The two pages were written by two runs of paced X input; on a busy machine the X server
# may merge a pointer move now and then, which shifts a few dozen pixels of ink. The marks
# themselves are checked by colour above; here the ink must agree up to such a move.
diff=$(e2e_page_difference "$E2E_TMP/kawa-off.png" "$E2E_TMP/shot.png")
[ "$diff" -lt 400 ] || e2e_fail "川 written with the check on differs from the check off ($diff pixels)"

# --- the model on as well: 右's horizontal written first keeps stroke 1 highlighted ---
for _ in 1 2; do
    xdotool mousemove "$NEXT_BUTTON" 12 click 1
    sleep 0.6
done
xdotool mousemove "$ORDER_MENU_BUTTON" 12 click 1
sleep 0.5
xdotool key m
sleep 0.5
erase_all
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/migi-model.png"
due=$(orange_near "$MIGI" 1 "$MIGI_BOX")
[ "$due" -gt 20 ] || e2e_fail "右 with the model: stroke 1 is not highlighted ($due orange pixels)"
[ "$(orange_near "$MIGI" 3 "$MIGI_BOX")" = 0 ] || e2e_fail "右 with the model: stroke 3 highlighted"
trace "$MIGI" 2 "$MIGI_BOX"
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/migi-horizontal-first.png"
[ "$(colour_pixels "$RED")" -gt 0 ] || e2e_fail "右's horizontal written first got no red cross"
now=$(orange_near "$MIGI" 1 "$MIGI_BOX")
[ "$now" -gt "$((due / 2))" ] ||
    e2e_fail "右's horizontal written first moved the highlight off stroke 1 ($now orange pixels, $due before)"
# The status: the character's strokes, the cross counted and stroke 1 named, the verdict.
e2e_expect_text "760x30+520+0" "右 5画:" "the status's character"
e2e_expect_text "760x30+520+0" "○0" "the status's circles"
e2e_expect_text "760x30+520+0" "1 (1画目)" "the status's crosses"
e2e_expect_text "760x30+520+0" "1画目の番" "the status's verdict"
# Stroke 1 written now is right, and the highlight leaves it.
trace "$MIGI" 1 "$MIGI_BOX"
shot_clear
cp "$E2E_TMP/shot.png" "$E2E_TMP/migi-then-falling.png"
[ "$(colour_pixels "$GREEN")" -gt 200 ] || e2e_fail "右's falling stroke, still due, got no green circle"
[ "$(orange_near "$MIGI" 1 "$MIGI_BOX")" -lt 5 ] || e2e_fail "stroke 1 still highlighted after it was written right"
echo PASS
