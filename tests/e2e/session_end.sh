#!/usr/bin/env bash
# Logging out or shutting down (SIGTERM, SIGHUP) closes the program in order, within a
# second and without a question: with unsaved strokes the recovery journal stays, and the
# next start offers the pages back exactly as they were; with everything saved in a lesson
# the journal is removed. A kill while a dialog is open ends the program too.
#   session_end.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_start_x
printf '山川\n海\n' > "$E2E_TMP/words.txt"
STATE="$E2E_TMP/state/inkwarde"

# Sends the signal and fails unless the program has ended, with status 0, a second later.
signal_and_expect_end() {
    kill "-$1" "$E2E_APP_PID"
    for _ in $(seq 1 50); do
        kill -0 "$E2E_APP_PID" 2>/dev/null || break
        sleep 0.02
    done
    kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "$2: the program still runs a second after SIG$1"
    wait "$E2E_APP_PID" || e2e_fail "$2: the program ended with status $? after SIG$1"
    E2E_APP_PID=""
}
journals() { ls "$STATE"/recovery-*.journal 2>/dev/null || true; }

# Unsaved strokes on two words, then SIGTERM.
e2e_start_program "$1" "$E2E_TMP/words.txt"
e2e_drag 1 300 300 700 400 30
e2e_main_key F5
sleep 0.8
e2e_drag 1 400 200 800 650 30
e2e_page_shot word2
signal_and_expect_end TERM "unsaved strokes"
[ -n "$(journals)" ] || e2e_fail "no journal kept after SIGTERM with unsaved strokes"
[ -z "$(ls "$STATE"/*.tmp 2>/dev/null)" ] || e2e_fail "a half-written journal was left"

# The next start offers them back; Return restores the page on show as it was.
e2e_start_program "$1" "$E2E_TMP/words.txt"
box=$(e2e_question_box)
[ -n "$box" ] || e2e_fail "no restore question after SIGTERM"
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/question.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 1
e2e_expect_same_page "$E2E_TMP/word2.png" "the restored page after SIGTERM"

# SIGHUP while the settings dialog is open: the program still ends, the journal stays.
xdotool mousemove 20 12 click 1
sleep 0.5
xdotool key e
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 || e2e_fail "the settings dialog did not open"
sleep 0.5
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/dialog.png"
signal_and_expect_end HUP "a dialog open"
[ -n "$(journals)" ] || e2e_fail "no journal kept after SIGHUP with a dialog open"

# Everything saved in a lesson, then SIGTERM: nothing is left to recover.
rm -rf "$STATE"
e2e_start_program "$1" "$E2E_TMP/words.txt"
e2e_drag 1 300 300 700 400 30
for _ in $(seq 1 30); do [ -n "$(journals)" ] && break; sleep 0.1; done
[ -n "$(journals)" ] || e2e_fail "no journal while strokes are unsaved"
xdotool mousemove 20 12 click 1
sleep 0.5
xdotool key v
e2e_dialog_answer "授業を保存" "$E2E_TMP/class.inkwarde"
for _ in $(seq 1 50); do [ -s "$E2E_TMP/class.inkwarde" ] && break; sleep 0.1; done
[ -s "$E2E_TMP/class.inkwarde" ] || e2e_fail "no lesson file written"
signal_and_expect_end TERM "everything saved"
[ -z "$(journals)" ] || e2e_fail "a journal was left after SIGTERM with everything saved"
echo PASS
