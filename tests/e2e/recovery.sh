#!/usr/bin/env bash
# Crash safety on the real program: strokes on two words and the whiteboard, the program
# killed (SIGKILL) two seconds after the last pen-up and started again on the same word
# file; Return answers the restore question, and every page is as before, pixel for pixel.
# Then a kill in the middle of a stroke: the next start offers the pages again, and only
# that stroke is lost. A normal exit leaves no journal behind.
#   recovery.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_start_x
printf '山川\n海\n' > "$E2E_TMP/words.txt"
STATE="$E2E_TMP/state/inkwarde"

# Tool bar from the right: whiteboard, next word, previous word.
WBRD_BUTTON=1265

crash() {
    kill -KILL "$E2E_APP_PID"
    wait "$E2E_APP_PID" 2>/dev/null || true
    E2E_APP_PID=""
}
# Starts the program on the word file and answers the restore question with Return.
restart_and_restore() {
    e2e_start_program "$1" "$E2E_TMP/words.txt"
    local box
    box=$(e2e_question_box)
    [ -n "$box" ] || e2e_fail "$2: no restore question at the start"
    sleep 0.3
    e2e_shot
    cp "$E2E_TMP/shot.png" "$E2E_TMP/question-$3.png"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    sleep 1
    [ -z "$(e2e_question_box)" ] || e2e_fail "$2: the question is still shown after Return"
}
# Every page against the shots taken before: the page on show (word 2), word 1, the
# whiteboard, and word 2 again.
expect_pages() {
    e2e_expect_same_page "$E2E_TMP/word2.png" "$1: the word on show"
    e2e_main_key F4
    sleep 0.8
    e2e_expect_same_page "$E2E_TMP/word1.png" "$1: the first word"
    e2e_main_key F5
    sleep 0.8
    e2e_toolbar_click "$WBRD_BUTTON"
    e2e_expect_same_page "$E2E_TMP/board.png" "$1: the whiteboard"
    e2e_toolbar_click "$WBRD_BUTTON"
    e2e_expect_same_page "$E2E_TMP/word2.png" "$1: the word on show, after the whiteboard"
}

e2e_start_program "$1" "$E2E_TMP/words.txt"
[ ! -d "$STATE" ] || [ -z "$(ls "$STATE"/*.journal 2>/dev/null)" ] ||
    e2e_fail "a journal was written before the first stroke"
e2e_drag 1 300 300 700 400 30
e2e_drag 1 900 200 1000 600 30
e2e_page_shot word1
e2e_main_key F5
sleep 0.8
e2e_drag 1 400 200 800 650 30
e2e_page_shot word2
e2e_toolbar_click "$WBRD_BUTTON"
e2e_drag 1 200 500 1100 300 40
e2e_page_shot board
e2e_toolbar_click "$WBRD_BUTTON"
e2e_expect_same_page "$E2E_TMP/word2.png" "back on the second word"
ls "$STATE"/recovery-*.journal >/dev/null 2>&1 || e2e_fail "no journal while the program runs"

sleep 2
crash
restart_and_restore "$1" "after a kill" 1
expect_pages "restored"

# Killed in the middle of a stroke on the word on show: that stroke is lost, nothing else.
sleep 1.5
xdotool mousemove 300 600 mousedown 1
for i in $(seq 1 20); do
    xdotool mousemove $((300 + 30 * i)) $((600 - 10 * i))
    sleep 0.01
done
sleep 0.3
crash
xdotool mouseup 1
restart_and_restore "$1" "after a kill during a stroke" 2
expect_pages "restored again"

# A normal exit removes the journal; the next start asks nothing.
e2e_exit_program ask
[ -z "$(ls "$STATE"/*.journal 2>/dev/null)" ] || e2e_fail "a journal was left after a normal exit"
e2e_start_program "$1" "$E2E_TMP/words.txt"
[ -z "$(e2e_question_box)" ] || e2e_fail "a question at the start after a normal exit"
echo "PASS"
