#!/usr/bin/env bash
# The restore question with the large tool bar, answered with the pointer as a pen does:
# its text and buttons twice as large; 破棄 asks once more, with 戻る the default: Return
# there comes back to the first question and keeps the journal; 破棄 then 破棄する removes
# the journal and the word file opens.
#   restore_question.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_start_x
CONFIG="$E2E_TMP/config/Tolvanex"
mkdir -p "$CONFIG"
printf '[System]\nToolBarScale=2\n' >"$CONFIG/inkwarde.conf"
printf '山\n' >"$E2E_TMP/words.txt"
STATE="$E2E_TMP/state/inkwarde"
# Text of the large questions: twice the interface's 12 or 13 pixels.
MIN=20
MAX=30

# Waits for the program's question and prints its box as a crop "WxH+X+Y".
question() {
    local box
    box=$(e2e_question_box)
    [ -n "$box" ] || e2e_fail "$1: no question"
    sleep 0.4
    eval "$(xdotool getwindowgeometry --shell "$box")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# The button row of the box CROP: its lowest 70 pixels.
buttons() {
    local w h x0 y0
    IFS='x+' read -r w h x0 y0 <<<"$1"
    echo "${w}x70+${x0}+$((y0 + h - 70))"
}
# Clicks the button captioned TEXT in the box CROP (found by its glyphs).
press() {
    e2e_expect_text "$(buttons "$1")" "$2" "the button $2" "$MIN" "$MAX"
    read -r _ x y size _ <<<"$E2E_MATCHED"
    xdotool mousemove $((x + size / 2)) $((y + size / 2)) click 1
    sleep 0.8
}

e2e_start_program "$1" "$E2E_TMP/words.txt"
e2e_drag 1 300 300 700 400 30
sleep 2
kill -KILL "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null || true
E2E_APP_PID=""
journal=$(ls "$STATE"/recovery-*.journal) || e2e_fail "no journal after the stroke"

e2e_start_program "$1" "$E2E_TMP/words.txt"
crop=$(question "the start")
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/restore-question.png"
e2e_expect_text "$crop" "復元しますか" "the large question" "$MIN" "$MAX"
e2e_expect_text "$(buttons "$crop")" "復元" "the button 復元" "$MIN" "$MAX"
press "$crop" "破棄"

# The second question; Return answers its default, 戻る.
crop=$(question "after 破棄")
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/discard-question.png"
e2e_expect_text "$crop" "破棄しますか" "the second question" "$MIN" "$MAX"
e2e_expect_text "$(buttons "$crop")" "戻る" "the button 戻る" "$MIN" "$MAX"
xdotool key Return
sleep 0.8
crop=$(question "after 戻る")
e2e_shot
e2e_expect_text "$crop" "復元しますか" "the first question again" "$MIN" "$MAX"
[ -f "$journal" ] || e2e_fail "the journal is gone after 戻る"

# 破棄, then 破棄する.
press "$crop" "破棄"
crop=$(question "after 破棄 again")
e2e_shot
press "$crop" "破棄する"
[ -z "$(e2e_question_box)" ] || e2e_fail "a question is still shown after 破棄する"
[ ! -e "$journal" ] || e2e_fail "the journal is still there after 破棄する"
e2e_page_shot discarded
echo "PASS"
