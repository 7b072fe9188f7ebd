#!/usr/bin/env bash
# Two instances of the program at once: the express keys sent with inkwarde-key go to the
# instance whose window was active last. The first one started gets them until the second
# one's window is clicked; clicking the first again brings them back; when the active one
# ends they go to the other. Key 5 shows an instance's next word, key 4 its previous one.
#   express_keys_instances.sh PROGRAM SENDER
. "$(dirname "$0")/lib.sh"

SENDER="$2"
FIRST_PID=""
instances_cleanup() {
    [ -n "$FIRST_PID" ] && kill "$FIRST_PID" 2>/dev/null || true
    e2e_cleanup
}
trap instances_cleanup EXIT

key() { XDG_RUNTIME_DIR="$E2E_TMP/runtime" "$SENDER" "$@"; }
click() { key $((2 * $1 - 1)) && key $((2 * $1)); sleep 0.5; }
window_of() { xdotool search --onlyvisible --pid "$1" | head -1; }
# Raises the window of the instance PID and clicks the empty middle of its top strip, which
# makes it the active window (there is no window manager).
activate() {
    xdotool windowraise "$(window_of "$1")"
    sleep 0.3
    xdotool mousemove 640 12 click 1
    sleep 0.5
}
# A screenshot of the page of the instance PID, its window raised.
page_of() {
    xdotool windowraise "$(window_of "$1")"
    sleep 0.4
    e2e_page_shot "$2"
}

e2e_start_x
printf '山\n川\n' > "$E2E_TMP/first.txt"
printf '日\n本\n' > "$E2E_TMP/second.txt"
e2e_start_program "$1" "$E2E_TMP/first.txt"
FIRST_PID=$E2E_APP_PID
mv "$E2E_TMP/program.log" "$E2E_TMP/first.log"
e2e_page_shot first-1
e2e_start_program "$1" "$E2E_TMP/second.txt"
SECOND_PID=$E2E_APP_PID
e2e_page_shot second-1
e2e_expect_other_page "$E2E_TMP/first-1.png" "the second instance shows its own word"

# No window was active yet: the first instance keeps the keys (and comes to the front).
click 5
page_of "$SECOND_PID" second-1b
e2e_expect_same_page "$E2E_TMP/second-1.png" "key 5 went to the second instance before it was active"
page_of "$FIRST_PID" first-2
e2e_expect_other_page "$E2E_TMP/first-1.png" "key 5 did not reach the first instance"

# The second window clicked: the keys go there, the first stays as it was.
activate "$SECOND_PID"
click 5
page_of "$SECOND_PID" second-2
e2e_expect_other_page "$E2E_TMP/second-1.png" "key 5 did not reach the activated second instance"
page_of "$FIRST_PID" first-3
e2e_expect_same_page "$E2E_TMP/first-2.png" "key 5 reached the first instance after the second was activated"

# The first window clicked again: key 4 takes it back to its first word.
activate "$FIRST_PID"
click 4
page_of "$FIRST_PID" first-4
e2e_expect_same_page "$E2E_TMP/first-1.png" "key 4 did not reach the first instance activated again"
page_of "$SECOND_PID" second-3
e2e_expect_same_page "$E2E_TMP/second-2.png" "key 4 reached the second instance"

# The active first instance ends: the keys go back to the second, active before it.
kill "$FIRST_PID"
wait "$FIRST_PID" 2>/dev/null || true
FIRST_PID=""
sleep 0.5
click 4
page_of "$SECOND_PID" second-4
e2e_expect_same_page "$E2E_TMP/second-1.png" "key 4 did not reach the second instance after the first ended"
echo PASS
