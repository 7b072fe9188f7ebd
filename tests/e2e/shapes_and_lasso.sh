#!/usr/bin/env bash
# Shapes drawn with modifier keys and the lasso on the real program: each shape leaves
# only itself (no outline pixel), the page comes back identical after the whiteboard, a
# lasso lifts a scribble into the selection box, the box moves it, a tool change puts it
# back in its colour at the new place, and one undo puts it back where it was.
#   shapes_and_lasso.sh PROGRAM WORDFILE
. "$(dirname "$0")/lib.sh"

# The undo, redo and lasso buttons are shown by the ButtonArray setting.
mkdir -p "$E2E_TMP/config/Tolvanex"
printf '[System]\nButtonArray=元戻,選択\n' > "$E2E_TMP/config/Tolvanex/inkwarde.conf"

e2e_start_x
e2e_start_program "$1" "$2"

# Tool bar with the optional buttons shown, from the right: whiteboard, next, previous,
# lasso, redo, undo, ..., pen.
PEN_BUTTON=968
UNDO_BUTTON=1131
LASSO_BUTTON=1185
WHITEBOARD_BUTTON=1266

RED="255 0 0"
WHITE="255 255 255"
BLACK="0 0 0"

# Moves the pointer along the given points ("x,y" ...) in paced steps of about 4 pixels.
path_to() {
    local from="$1"
    shift
    local x0=${from%,*} y0=${from#*,}
    for to in "$@"; do
        local x1=${to%,*} y1=${to#*,}
        local dx=$((x1 - x0)) dy=$((y1 - y0))
        local len=$(( (${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 4 + 1 ))
        for i in $(seq 1 "$len"); do
            xdotool mousemove $((x0 + dx * i / len)) $((y0 + dy * i / len))
            sleep 0.004
        done
        x0=$x1
        y0=$y1
    done
}

# A left-button drag along a path with the given keys held ("ctrl+alt", or "" for none).
drag_with() {
    local keys="$1" first="$2"
    shift 2
    [ -n "$keys" ] && xdotool keydown "$keys"
    xdotool mousemove "${first%,*}" "${first#*,}" mousedown 1
    path_to "$first" "$@"
    xdotool mouseup 1
    [ -n "$keys" ] && xdotool keyup "$keys"
    sleep 0.3
}

# Pixels of the outline colour (0x888888 XOR white or the template's grey) on the page.
outline_pixels() {
    local n=0
    for c in '#777777' '#484848'; do
        local k
        k=$(convert "$E2E_TMP/shot.png" -crop 1280x760+0+30 +repage -fill white +opaque "$c" \
            -fill black -opaque "$c" -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
        n=$((n + k))
    done
    echo "$n"
}

expect_no_outline() {
    local n
    n=$(outline_pixels)
    [ "$n" = 0 ] || e2e_fail "$1: $n outline pixels left on the page"
}

e2e_shot
e2e_expect_pixel 150 125 "$WHITE" 10 "the page starts white"

# Ctrl: a straight line, whatever way the pointer takes.
xdotool keydown ctrl mousemove 100 100 mousedown 1
path_to 100,100 250,200 300,60 200,150
e2e_shot
[ "$(outline_pixels)" -gt 50 ] || e2e_fail "no outline follows the pointer during a Ctrl drag"
xdotool mouseup 1 keyup ctrl
sleep 0.3
e2e_shot
e2e_expect_pixel 150 125 "$RED" 40 "the line from the press to the release"
e2e_expect_pixel 250 200 "$WHITE" 10 "the detour leaves nothing"
e2e_expect_pixel 280 100 "$WHITE" 10 "the detour leaves nothing"
expect_no_outline "after the line"

# Ctrl+Shift: a rectangle with an empty inside.
drag_with ctrl+shift 100,300 180,340 250,400
e2e_shot
e2e_expect_pixel 175 300 "$RED" 40 "rectangle: top edge"
e2e_expect_pixel 250 350 "$RED" 40 "rectangle: right edge"
e2e_expect_pixel 175 400 "$RED" 40 "rectangle: bottom edge"
e2e_expect_pixel 100 350 "$RED" 40 "rectangle: left edge"
e2e_expect_pixel 175 350 "$WHITE" 10 "rectangle: inside"
expect_no_outline "after the rectangle"

# Ctrl+Alt: a circle around the press point through the release point.
drag_with ctrl+alt 1000,200 1030,180 1060,200
e2e_shot
e2e_expect_pixel 1000 140 "$RED" 40 "circle: top"
e2e_expect_pixel 940 200 "$RED" 40 "circle: left"
e2e_expect_pixel 1000 260 "$RED" 40 "circle: bottom"
e2e_expect_pixel 1000 200 "$WHITE" 10 "circle: centre"
expect_no_outline "after the circle"

# Ctrl+Alt, Alt let go during the drag: the move that lets go fixes the radius (east),
# then the pointer goes north; the arc runs counter-clockwise from east to north.
xdotool keydown ctrl+alt mousemove 1000 500 mousedown 1
path_to 1000,500 1030,490 1058,500
xdotool keyup alt
path_to 1058,500 1060,500 1040,470 1000,440
xdotool mouseup 1 keyup ctrl
sleep 0.3
e2e_shot
e2e_expect_pixel 1042 458 "$RED" 40 "arc: at 45 degrees"
e2e_expect_pixel 1060 500 "$RED" 40 "arc: its start (east)"
e2e_expect_pixel 1000 440 "$RED" 40 "arc: its end (north)"
e2e_expect_pixel 940 500 "$WHITE" 10 "arc: nothing to the west"
e2e_expect_pixel 1000 560 "$WHITE" 10 "arc: nothing to the south"
expect_no_outline "after the arc"

# Alt: an ellipse in the dragged box.
drag_with alt 100,480 200,500 300,560
e2e_shot
e2e_expect_pixel 100 520 "$RED" 40 "ellipse: left end"
e2e_expect_pixel 300 520 "$RED" 40 "ellipse: right end"
e2e_expect_pixel 200 480 "$RED" 40 "ellipse: top"
e2e_expect_pixel 200 520 "$WHITE" 10 "ellipse: inside"
expect_no_outline "after the ellipse"

# Alt with Shift: a circle in the box's square.
drag_with alt+shift 950,600 1000,630 1050,650
e2e_shot
e2e_expect_pixel 975 600 "$RED" 40 "Shift ellipse: top of its circle"
e2e_expect_pixel 950 625 "$RED" 40 "Shift ellipse: left of its circle"
e2e_expect_pixel 1000 625 "$RED" 40 "Shift ellipse: right of its circle"
e2e_expect_pixel 1048 625 "$WHITE" 10 "Shift ellipse: no wider than tall"
expect_no_outline "after the Shift ellipse"

# The page comes back from the whiteboard pixel for pixel.
xdotool mousemove 640 700
sleep 0.2
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/shapes.png"
xdotool mousemove "$WHITEBOARD_BUTTON" 12 click 1
sleep 0.6
e2e_expect_other_page "$E2E_TMP/shapes.png" "the whiteboard"
xdotool mousemove "$WHITEBOARD_BUTTON" 12 click 1
sleep 0.6
e2e_expect_same_page "$E2E_TMP/shapes.png" "the word page shown again"

# A scribble, then the lasso around it.
drag_with "" 1100,330 1200,330 1100,370 1200,370
xdotool mousemove 640 700
sleep 0.2
e2e_shot
e2e_expect_pixel 1150 330 "$RED" 40 "the scribble"
cp "$E2E_TMP/shot.png" "$E2E_TMP/scribble.png"

xdotool mousemove "$LASSO_BUTTON" 12 click 1
sleep 0.3
drag_with "" 1080,300 1220,300 1220,400 1080,400 1080,302
xdotool mousemove 640 700
sleep 0.3
e2e_shot
e2e_expect_pixel 1150 330 "$BLACK" 40 "the caught scribble shows black in the box"
e2e_expect_pixel 1150 370 "$BLACK" 40 "the caught scribble shows black in the box"
e2e_expect_pixel 1120 345 "$WHITE" 10 "the box shows the page between the strokes"

# Drag the box 300 to the left and 300 down.
drag_with "" 1150,350 1000,500 850,650
xdotool mousemove 640 700
sleep 0.3
e2e_shot
e2e_expect_pixel 850 630 "$BLACK" 40 "the box moved with the pointer"
e2e_expect_pixel 1150 330 "$WHITE" 10 "nothing is left at the old place"

# A tool change ends the selection: the scribble in its own colour at the new place.
xdotool mousemove "$PEN_BUTTON" 12 click 1
sleep 0.5
xdotool mousemove 640 700
sleep 0.2
e2e_shot
e2e_expect_pixel 850 630 "$RED" 40 "the moved scribble is red again"
e2e_expect_pixel 850 670 "$RED" 40 "the moved scribble is red again"
e2e_expect_pixel 1150 330 "$WHITE" 10 "nothing at the old place"
expect_no_outline "after the selection"

# One undo puts it back where it was.
xdotool mousemove "$UNDO_BUTTON" 12 click 1
sleep 0.5
e2e_expect_same_page "$E2E_TMP/scribble.png" "after one undo"
echo PASS
