#!/usr/bin/env bash
# Shapes drawn with modifier keys on the real program: each shape leaves only itself (no
# outline pixel), and the page comes back identical after the whiteboard.
#   shapes.sh PROGRAM WORDFILE
. "$(dirname "$0")/lib.sh"

e2e_start_x
e2e_start_program "$1" "$2"

# The whiteboard button is the rightmost of the tool bar.
WHITEBOARD_BUTTON=1266

RED="255 0 0"
WHITE="255 255 255"

e2e_shot
e2e_expect_pixel 150 125 "$WHITE" 10 "the page starts white"

# Ctrl: a straight line, whatever way the pointer takes.
xdotool keydown ctrl mousemove 100 100 mousedown 1
e2e_path 100,100 250,200 300,60 200,150
e2e_shot
[ "$(e2e_outline_pixels)" -gt 50 ] || e2e_fail "no outline follows the pointer during a Ctrl drag"
xdotool mouseup 1 keyup ctrl
sleep 0.3
e2e_shot
e2e_expect_pixel 150 125 "$RED" 40 "the line from the press to the release"
e2e_expect_pixel 250 200 "$WHITE" 10 "the detour leaves nothing"
e2e_expect_pixel 280 100 "$WHITE" 10 "the detour leaves nothing"
e2e_expect_no_outline "after the line"

# Ctrl+Shift: a rectangle with an empty inside.
e2e_drag_path ctrl+shift 100,300 180,340 250,400
e2e_shot
e2e_expect_pixel 175 300 "$RED" 40 "rectangle: top edge"
e2e_expect_pixel 250 350 "$RED" 40 "rectangle: right edge"
e2e_expect_pixel 175 400 "$RED" 40 "rectangle: bottom edge"
e2e_expect_pixel 100 350 "$RED" 40 "rectangle: left edge"
e2e_expect_pixel 175 350 "$WHITE" 10 "rectangle: inside"
e2e_expect_no_outline "after the rectangle"

# Ctrl+Alt: a circle around the press point through the release point.
e2e_drag_path ctrl+alt 1000,200 1030,180 1060,200
e2e_shot
e2e_expect_pixel 1000 140 "$RED" 40 "circle: top"
e2e_expect_pixel 940 200 "$RED" 40 "circle: left"
e2e_expect_pixel 1000 260 "$RED" 40 "circle: bottom"
e2e_expect_pixel 1000 200 "$WHITE" 10 "circle: centre"
e2e_expect_no_outline "after the circle"

# Ctrl+Alt, Alt let go during the drag: the move that lets go fixes the radius (east),
# then the pointer goes north; the arc runs counter-clockwise from east to north.
xdotool keydown ctrl+alt mousemove 1000 500 mousedown 1
e2e_path 1000,500 1030,490 1058,500
xdotool keyup alt
e2e_path 1058,500 1060,500 1040,470 1000,440
xdotool mouseup 1 keyup ctrl
sleep 0.3
e2e_shot
e2e_expect_pixel 1042 458 "$RED" 40 "arc: at 45 degrees"
e2e_expect_pixel 1060 500 "$RED" 40 "arc: its start (east)"
e2e_expect_pixel 1000 440 "$RED" 40 "arc: its end (north)"
e2e_expect_pixel 940 500 "$WHITE" 10 "arc: nothing to the west"
e2e_expect_pixel 1000 560 "$WHITE" 10 "arc: nothing to the south"
e2e_expect_no_outline "after the arc"

# Alt: an ellipse in the dragged box.
e2e_drag_path alt 100,480 200,500 300,560
e2e_shot
e2e_expect_pixel 100 520 "$RED" 40 "ellipse: left end"
e2e_expect_pixel 300 520 "$RED" 40 "ellipse: right end"
e2e_expect_pixel 200 480 "$RED" 40 "ellipse: top"
e2e_expect_pixel 200 520 "$WHITE" 10 "ellipse: inside"
e2e_expect_no_outline "after the ellipse"

# Alt with Shift: a circle in the box's square.
e2e_drag_path alt+shift 950,600 1000,630 1050,650
e2e_shot
e2e_expect_pixel 975 600 "$RED" 40 "Shift ellipse: top of its circle"
e2e_expect_pixel 950 625 "$RED" 40 "Shift ellipse: left of its circle"
e2e_expect_pixel 1000 625 "$RED" 40 "Shift ellipse: right of its circle"
e2e_expect_pixel 1048 625 "$WHITE" 10 "Shift ellipse: no wider than tall"
e2e_expect_no_outline "after the Shift ellipse"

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

echo PASS
