#!/usr/bin/env bash
# A crash soak: seeded random strokes on the pages of three words and the whiteboard, the
# program killed (SIGKILL) at random moments: after its pages were journalled, in the middle
# of a stroke, while the disk is full (the state folder lies on a small tmpfs that is filled
# and freed again), and after a full disk was freed. Every start answers the restore
# question, and every restore is checked page by page, pixel for pixel, against shots of
# what the journal must hold: the pages as they were at the last completed stroke, or, when
# the disk was full at the kill, as they were before it filled or after one of the strokes
# written since (a journal can still take a stroke into the slack of its last block).
#   crash_soak.sh PROGRAM
# E2E_CRASH_SOAK_SECONDS (default 90) sets the length, E2E_CRASH_SOAK_SEED the seed.
# Without root (no tmpfs can be mounted) the disk is never filled, and a line says so.
. "$(dirname "$0")/lib.sh"
PROGRAM=$(readlink -f "$1")
seconds=${E2E_CRASH_SOAK_SECONDS:-90}
RANDOM=${E2E_CRASH_SOAK_SEED:-7}

STATE_ROOT="$E2E_TMP/state"
STATE="$STATE_ROOT/inkwarde"
mkdir -p "$STATE_ROOT"
small_disk=false
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=4m,mode=700 tmpfs "$STATE_ROOT" 2>/dev/null; then
    small_disk=true
    # The program holds its lock there: it ends before the disk is unmounted.
    unmount_then_clean() {
        if [ -n "$E2E_APP_PID" ]; then
            kill "$E2E_APP_PID" 2>/dev/null || true
            wait "$E2E_APP_PID" 2>/dev/null || true
        fi
        umount "$STATE_ROOT" 2>/dev/null || umount -l "$STATE_ROOT" 2>/dev/null || true
        e2e_cleanup
    }
    trap unmount_then_clean EXIT
else
    echo "no tmpfs could be mounted (root needed): the disk is never filled in this run"
fi

# Tool bar from the right: whiteboard.
WBRD_BUTTON=1265
printf '山川\n書\n曜日\n' > "$E2E_TMP/words.txt"
on_board=false # the whiteboard is on show
word=0         # the word on show (0..2)

crash() {
    kill -KILL "$E2E_APP_PID"
    wait "$E2E_APP_PID" 2>/dev/null || true
    E2E_APP_PID=""
}
fill_disk() {
    dd if=/dev/zero of="$STATE_ROOT/filler" bs=64k >/dev/null 2>&1 || true
    dd if=/dev/zero of="$STATE_ROOT/filler" bs=4k oflag=append conv=notrunc >/dev/null 2>&1 || true
}
free_disk() { rm -f "$STATE_ROOT/filler"; }
board() {
    e2e_toolbar_click "$WBRD_BUTTON"
    if $on_board; then on_board=false; else on_board=true; fi
}
# Moves to word n (0..2), leaving the whiteboard first.
go_word() {
    if $on_board; then board; fi
    while [ "$word" -gt "$1" ]; do e2e_main_key F4; word=$((word - 1)); sleep 0.6; done
    while [ "$word" -lt "$1" ]; do e2e_main_key F5; word=$((word + 1)); sleep 0.6; done
}
# A stroke of 8-27 moves, or of the number given.
random_stroke() {
    local x0=$((150 + RANDOM % 1000)) y0=$((150 + RANDOM % 550))
    local x1=$((150 + RANDOM % 1000)) y1=$((150 + RANDOM % 550))
    e2e_drag 1 "$x0" "$y0" "$x1" "$y1" "${1:-$((8 + RANDOM % 20))}"
}
# Shots of every page (word 1, 2, 3, the whiteboard) into NAME-0..3, then a random page
# shown, shot as NAME-shown.
shots() {
    for n in 0 1 2; do
        go_word "$n"
        e2e_page_shot "$1-$n"
    done
    board
    e2e_page_shot "$1-3"
    go_word $((RANDOM % 3))
    if [ $((RANDOM % 4)) = 0 ]; then board; fi
    e2e_page_shot "$1-shown"
    shown_word=$word
    shown_board=$on_board
}
# After a restart: the question answered with 復元, then the page on show and every page
# against the shots NAME-*.
restore_and_check() {
    local box
    box=$(e2e_question_box)
    [ -n "$box" ] || e2e_fail "round $round: no restore question"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    sleep 1
    [ -z "$(e2e_question_box)" ] || e2e_fail "round $round: a question or message after 復元"
    # The page on show: as shot, or (full disk) as after one of the strokes written since.
    local ref="$E2E_TMP/$1-shown.png"
    xdotool mousemove 640 700
    sleep 0.2
    e2e_shot
    if [ "$(e2e_page_difference "$ref" "$E2E_TMP/shot.png")" != 0 ]; then
        ref=""
        for later in "$E2E_TMP"/later-*.png; do
            [ -e "$later" ] || continue
            if [ "$(e2e_page_difference "$later" "$E2E_TMP/shot.png")" = 0 ]; then
                ref=$later
                break
            fi
        done
        [ -n "$ref" ] || e2e_fail "round $round ($2): the page on show is none of the pages it was"
        # Every stroke drawn while full, or only those the slack could still take.
        if [ "$ref" = "$E2E_TMP/later-$later.png" ]; then
            later_all=$((later_all + 1))
        else
            later_some=$((later_some + 1))
        fi
    fi
    # Where the restore left the window is where the shots left it.
    for n in 0 1 2; do
        go_word "$n"
        local want="$E2E_TMP/$1-$n.png"
        if ! $shown_board && [ "$n" = "$shown_word" ]; then want=$ref; fi
        e2e_expect_same_page "$want" "round $round ($2): word $((n + 1))"
    done
    board
    local want="$E2E_TMP/$1-3.png"
    if $shown_board; then want=$ref; fi
    e2e_expect_same_page "$want" "round $round ($2): the whiteboard"
}

e2e_start_x
e2e_start_program "$PROGRAM" "$E2E_TMP/words.txt"
end=$((SECONDS + seconds))
round=0
kinds=(journalled mid-stroke full-disk freed-disk)
declare -A count=()
# Full-disk rounds whose journal took every stroke drawn while full, or only some.
later_all=0
later_some=0
later=0
while [ "$SECONDS" -lt "$end" ]; do
    round=$((round + 1))
    rm -f "$E2E_TMP"/later-*.png
    for _ in $(seq 1 $((1 + RANDOM % 4))); do
        case $((RANDOM % 5)) in
        0) go_word $((RANDOM % 3)) ;;
        1) board ;;
        esac
        random_stroke
    done
    kind=${kinds[$((RANDOM % 4))]}
    $small_disk || case $kind in full-disk | freed-disk) kind=journalled ;; esac
    case $kind in
    journalled)
        shots expected
        sleep 1.5
        ;;
    mid-stroke)
        shots expected
        sleep 1.5
        xdotool mousemove 400 400 mousedown 1
        for i in $(seq 1 15); do xdotool mousemove $((400 + 25 * i)) $((400 + 9 * i)); sleep 0.01; done
        ;;
    full-disk)
        shots expected
        sleep 1.5
        fill_disk
        # Enough strokes, some of them, to outgrow the slack of the journal's last block.
        later=$((2 + RANDOM % 7))
        for k in $(seq 1 "$later"); do
            random_stroke $((40 + RANDOM % 40))
            e2e_page_shot "later-$k"
        done
        sleep 1.5
        ;;
    freed-disk)
        sleep 1.5
        fill_disk
        for _ in $(seq 1 $((2 + RANDOM % 7))); do random_stroke $((40 + RANDOM % 40)); done
        sleep 1.5
        free_disk
        # The writer tries again within ten seconds and writes the pages whole.
        sleep 11
        shots expected
        sleep 1.5
        ;;
    esac
    count[$kind]=$((${count[$kind]:-0} + 1))
    crash
    xdotool mouseup 1
    free_disk
    e2e_start_program "$PROGRAM" "$E2E_TMP/words.txt"
    on_board=$shown_board
    word=$shown_word
    restore_and_check expected "$kind"
done
for kind in "${kinds[@]}"; do printf '%s: %s  ' "$kind" "${count[$kind]:-0}"; done
echo
echo "PASS: $round rounds, every restore the same page for page"
echo "full-disk restores: $((${count[full-disk]:-0} - later_all - later_some)) as before the disk filled, $later_some with some strokes drawn since, $later_all with all of them"
