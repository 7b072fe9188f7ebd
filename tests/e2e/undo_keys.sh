#!/usr/bin/env bash
# Ctrl+Z undoes and Ctrl+Y / Ctrl+Shift+Z redo with the default settings, where the undo
# and redo buttons are not shown.
#   undo_keys.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '山\n' > "$E2E_TMP/words.txt"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"
window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)

# Keys go to the window that has the focus.
press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers "$1"
    sleep 0.4
}

# Two strokes of the default pen (red) above the template.
e2e_drag 1 200 60 600 60
e2e_drag 1 200 120 600 120
e2e_shot
e2e_expect_pixel 400 60 "255 0 0" 40 "the first stroke is drawn"
e2e_expect_pixel 400 120 "255 0 0" 40 "the second stroke is drawn"

press ctrl+z
e2e_shot
e2e_expect_pixel 400 120 "255 255 255" 10 "Ctrl+Z removes the last stroke"
e2e_expect_pixel 400 60 "255 0 0" 40 "Ctrl+Z leaves the stroke before it"

press ctrl+y
e2e_shot
e2e_expect_pixel 400 120 "255 0 0" 40 "Ctrl+Y brings the stroke back"

press ctrl+z
press ctrl+z
e2e_shot
e2e_expect_pixel 400 60 "255 255 255" 10 "Ctrl+Z twice removes both strokes"
press ctrl+shift+z
e2e_shot
e2e_expect_pixel 400 60 "255 0 0" 40 "Ctrl+Shift+Z redoes the first stroke"
e2e_expect_pixel 400 120 "255 255 255" 10 "one redo brings back one stroke"
echo "PASS"
