#!/usr/bin/env bash
# The lasso on the real program: it lifts a scribble into the selection box, the box
# moves it, a tool change puts it back in its colour at the new place, and one undo puts
# it back where it was.
#   lasso.sh PROGRAM WORDFILE
. "$(dirname "$0")/lib.sh"

# The undo, redo and lasso buttons are shown by the ButtonArray setting.
mkdir -p "$E2E_TMP/config/Tolvanex"
printf '[System]\nButtonArray=元戻,選択\n' > "$E2E_TMP/config/Tolvanex/inkwarde.conf"

e2e_start_x
e2e_start_program "$1" "$2"

# Tool bar with the optional buttons shown, from the right: whiteboard, next, previous,
# lasso, redo, undo, ..., pen.
PEN_BUTTON=991
UNDO_BUTTON=1141
LASSO_BUTTON=1191

RED="255 0 0"
WHITE="255 255 255"
BLACK="0 0 0"

# The optional buttons move the stroke-order pen's button (red badge) to the left; without
# them the positions below would hit other buttons.
e2e_shot
badge=$(convert "$E2E_TMP/shot.png" -crop 16x20+957+2 +repage -fx 'r>0.8 && g<0.3 && b<0.3' \
    -format '%[fx:int(w*h*mean+0.5)]' info:)
[ "$badge" -gt 5 ] || e2e_fail "the undo, redo and lasso buttons are not shown (ButtonArray not read from the settings file)"

# A scribble, then the lasso around it.
e2e_drag_path "" 1100,330 1200,330 1100,370 1200,370
xdotool mousemove 640 700
sleep 0.2
e2e_shot
e2e_expect_pixel 1150 330 "$RED" 40 "the scribble"
cp "$E2E_TMP/shot.png" "$E2E_TMP/scribble.png"

xdotool mousemove "$LASSO_BUTTON" 12 click 1
sleep 0.3
e2e_drag_path "" 1080,300 1220,300 1220,400 1080,400 1080,302
xdotool mousemove 640 700
sleep 0.3
e2e_shot
e2e_expect_pixel 1150 330 "$BLACK" 40 "the caught scribble shows black in the box"
e2e_expect_pixel 1150 370 "$BLACK" 40 "the caught scribble shows black in the box"
e2e_expect_pixel 1120 345 "$WHITE" 10 "the box shows the page between the strokes"

# Drag the box 300 to the left and 300 down.
e2e_drag_path "" 1150,350 1000,500 850,650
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
e2e_expect_no_outline "after the selection"

# One undo puts it back where it was.
xdotool mousemove "$UNDO_BUTTON" 12 click 1
sleep 0.5
e2e_expect_same_page "$E2E_TMP/scribble.png" "after one undo"
echo PASS
