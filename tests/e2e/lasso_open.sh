#!/usr/bin/env bash
# A selection shown when another word file is opened ends with its page: no box stays over
# the new page, and a press with the pen where the box was draws ink there.
#   lasso_open.sh PROGRAM
. "$(dirname "$0")/lib.sh"

# The undo, redo and lasso buttons are shown by the ButtonArray setting.
mkdir -p "$E2E_TMP/config/Tolvanex"
printf '[System]\nButtonArray=元戻,選択\n' > "$E2E_TMP/config/Tolvanex/inkwarde.conf"
printf '山川\n' > "$E2E_TMP/words.txt"
printf '海\n' > "$E2E_TMP/other.txt"

e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"

# Tool bar with the optional buttons shown (as in lasso.sh).
PEN_BUTTON=991
LASSO_BUTTON=1191
RED="255 0 0"
BLACK="0 0 0"

# Dark pixels (all channels below 60) of the last screenshot in the rectangle WxH+X+Y.
dark_pixels() {
    convert "$E2E_TMP/shot.png" -crop "$1" +repage -fx 'r<0.25 && g<0.25 && b<0.25' \
        -format '%[fx:int(w*h*mean+0.5)]' info:
}

# A scribble, then the lasso around it: the box shows it in black.
e2e_drag_path "" 1100,330 1200,330 1100,370 1200,370
xdotool mousemove "$LASSO_BUTTON" 12 click 1
sleep 0.3
e2e_drag_path "" 1080,300 1220,300 1220,400 1080,400 1080,302
xdotool mousemove 640 700
sleep 0.3
e2e_shot
e2e_expect_pixel 1150 330 "$BLACK" 40 "the caught scribble shows black in the box"
[ "$(dark_pixels 130x70+1085+315)" -gt 50 ] || e2e_fail "the selection box is not shown"

# Open the other word file through the File menu's open item and its dialog. The scribble
# is in no saved lesson: the question comes first, answered 開く (Tab from the default
# button 保存して開く).
xdotool mousemove 20 12 click 1
sleep 0.5
xdotool key o
box=$(e2e_question_box)
[ -n "$box" ] || e2e_fail "opening over unsaved strokes did not ask"
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/open-question.png"
xdotool key Tab space
e2e_dialog_answer "Open Image File" "$E2E_TMP/other.txt"
sleep 0.8
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/opened.png"
n=$(dark_pixels 130x70+1085+315)
[ "$n" = 0 ] || e2e_fail "a selection box stays over the new page ($n dark pixels where it was)"

# The pen, and a press where the box was: it draws ink.
xdotool mousemove "$PEN_BUTTON" 12 click 1
sleep 0.5
e2e_drag_path "" 1110,350 1190,350
xdotool mousemove 640 700
sleep 0.3
e2e_shot
e2e_expect_pixel 1150 350 "$RED" 40 "a stroke drawn where the box was"
[ "$(dark_pixels 130x70+1085+315)" = 0 ] || e2e_fail "something dark appeared where the box was"
echo PASS
