#!/usr/bin/env bash
# The shape button of the tool bar, for desktops whose window manager takes Alt+drag:
# 円 chosen from its menu with the mouse makes a drag without modifier keys draw a circle
# around the press point; the choice stays for the next drag; フリーハンド gives freehand
# strokes again.
#   shape_button.sh PROGRAM WORDFILE
. "$(dirname "$0")/lib.sh"

e2e_start_x
e2e_start_program "$1" "$2"

# The shape button is the leftmost of the tool bar; its menu opens below it:
# 直線, 四角, 円, 楕円, フリーハンド. Undo and redo are on the tool bar, as from the first start.
SHAPE_BUTTON=966
MENU_X=990
CIRCLE_ITEM=78
FREEHAND_ITEM=122

RED="255 0 0"
WHITE="255 255 255"

choose() {
    xdotool mousemove "$SHAPE_BUTTON" 12 click 1
    sleep 0.5
    xdotool mousemove "$MENU_X" "$1" click 1
    sleep 0.3
}

choose "$CIRCLE_ITEM"

# A plain drag: the outline of a circle follows it, the release draws the circle.
xdotool mousemove 400 300 mousedown 1
e2e_path 400,300 430,290 470,300
e2e_shot
[ "$(e2e_outline_pixels)" -gt 50 ] || e2e_fail "no outline follows the pointer"
xdotool mouseup 1
sleep 0.3
xdotool mousemove 640 700
sleep 0.2
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/circle.png"
e2e_expect_pixel 400 230 "$RED" 40 "circle: top"
e2e_expect_pixel 330 300 "$RED" 40 "circle: left"
e2e_expect_pixel 400 370 "$RED" 40 "circle: bottom"
e2e_expect_pixel 470 300 "$RED" 40 "circle: right"
e2e_expect_pixel 450 250 "$RED" 40 "circle: at 45 degrees"
e2e_expect_pixel 400 300 "$WHITE" 10 "circle: centre"
e2e_expect_pixel 430 290 "$WHITE" 10 "circle: the path of the drag leaves nothing"
e2e_expect_no_outline "after the circle"

# The next drag draws a circle too, whatever way it takes.
xdotool mousemove 900 300 mousedown 1
e2e_path 900,300 960,380 940,300
xdotool mouseup 1
sleep 0.3
e2e_shot
e2e_expect_pixel 900 260 "$RED" 40 "second circle: top"
e2e_expect_pixel 860 300 "$RED" 40 "second circle: left"
e2e_expect_pixel 960 380 "$WHITE" 10 "second circle: the detour leaves nothing"

# フリーハンド: the drag leaves its own path again.
choose "$FREEHAND_ITEM"
xdotool mousemove 300 500 mousedown 1
e2e_path 300,500 400,600 500,500
xdotool mouseup 1
sleep 0.3
xdotool mousemove 640 700
sleep 0.2
e2e_shot
e2e_expect_pixel 400 600 "$RED" 40 "freehand: through the middle point of its path"
e2e_expect_pixel 400 500 "$WHITE" 10 "freehand: no straight line"

echo PASS
