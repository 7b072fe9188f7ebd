#!/usr/bin/env bash
# The exit command (Ctrl+X) ends the process at once: within half a second of the
# command, after the program was used (a stroke, a word switch).
#   fast_exit.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '山\n川\n' > "$E2E_TMP/words.txt"
# No question about the unsaved stroke: this is about how fast the process ends.
mkdir -p "$E2E_TMP/config/Tolvanex"
printf '[System]\nExitConfirm=0\n' > "$E2E_TMP/config/Tolvanex/inkwarde.conf"
e2e_start_x

# Waits up to half a second for the program to end; fails otherwise.
expect_ended_soon() {
    for _ in $(seq 1 25); do
        kill -0 "$E2E_APP_PID" 2>/dev/null || break
        sleep 0.02
    done
    kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "$1: the program still runs half a second later"
    wait "$E2E_APP_PID" || e2e_fail "$1: the program ended with status $?"
    E2E_APP_PID=""
}

e2e_start_program "$1" "$E2E_TMP/words.txt"
window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)
e2e_drag 1 200 60 600 60
xdotool key F5 # next word
sleep 0.3
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+x
expect_ended_soon "Ctrl+X"

echo "PASS"
