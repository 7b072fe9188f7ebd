#!/usr/bin/env bash
# A soak: the real program driven with seeded random input - pen and eraser drags with
# random modifiers (shapes), express keys by both routes, F-keys, page switches, the
# whiteboard, undo and redo, erase-all, lasso drags, the save dialog cancelled. It checks
# as it goes that switching a page away and back changes no pixel, and at the end that
# the program still answers (a last stroke shows), that its peak memory stayed within a
# bound of what it had after start-up (in the normal build), and that it wrote nothing
# outside its private folders.
#   soak.sh PROGRAM SENDER
# E2E_SOAK_SECONDS (default 100) sets the length, E2E_SOAK_SEED the seed (default 15),
# E2E_SOAK_MEMORY_MB (default 150) the growth of peak memory allowed; E2E_SOAK_TRACE names
# a file that gets one line per event: its number, its kind (0-99) and the memory figures.
. "$(dirname "$0")/lib.sh"
PROGRAM=$(readlink -f "$1")
SENDER=$(readlink -f "$2")
seconds=${E2E_SOAK_SECONDS:-100}
RANDOM=${E2E_SOAK_SEED:-15}
growth_mb=${E2E_SOAK_MEMORY_MB:-150}

# The undo, redo and lasso buttons are shown by the ButtonArray setting; from the right:
# whiteboard, next, previous, lasso, redo, undo, ..., pen, stroke-order pen.
mkdir -p "$E2E_TMP/config/Tolvanex"
printf '[System]\nButtonArray=元戻,選択\n' > "$E2E_TMP/config/Tolvanex/inkwarde.conf"
PEN_BUTTON=991
STROKE_ORDER_BUTTON=966
UNDO_BUTTON=1141
PREVIOUS_BUTTON=1217
NEXT_BUTTON=1242
LASSO_BUTTON=1191
WHITEBOARD_BUTTON=1266

# Under AddressSanitizer the resident memory is mostly the sanitizer's own (freed memory
# held back, allocator caches, shadow), and on a loaded machine it grew by hundreds of
# megabytes in two minutes while the same input grows the normal build by about twenty.
# The bound is therefore checked in the normal build only; the sanitizer build still
# reports its figures, and every leak at exit.
sanitized=false
# grep reads the whole list: with grep -q it could stop at the match, ldd would die of
# SIGPIPE and pipefail would take the sanitized build for a plain one.
if ldd "$PROGRAM" 2>/dev/null | grep libasan >/dev/null; then
    sanitized=true
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
fi

mkdir -p "$E2E_TMP/words" "$E2E_TMP/cwd"
printf '山\n日本語\n右左\n' > "$E2E_TMP/words/words.txt"
e2e_start_x
cd "$E2E_TMP/cwd"
e2e_start_program "$PROGRAM" "$E2E_TMP/words/words.txt"
window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)

key() { XDG_RUNTIME_DIR="$E2E_TMP/runtime" "$SENDER" "$@" >/dev/null 2>&1 || true; }
press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers "$1"
}
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$E2E_APP_PID/status"; }
alive() { kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended during the soak"; }

# A drag with button 1 or 3 and random modifiers, in a few paced steps. Outside the lasso
# branch the tool is a pen (or the eraser on button 3): every such drag draws a stroke.
random_drag() {
    local mods=("" shift ctrl alt shift+ctrl) button=$((RANDOM % 4 == 0 ? 3 : 1))
    local mod=${mods[RANDOM % ${#mods[@]}]}
    local x0=$((20 + RANDOM % 1240)) y0=$((50 + RANDOM % 730))
    local x1=$((20 + RANDOM % 1240)) y1=$((50 + RANDOM % 730)) steps=$((2 + RANDOM % 12))
    [ -n "$mod" ] && xdotool keydown ${mod//+/ }
    xdotool mousemove "$x0" "$y0" mousedown "$button"
    for i in $(seq 1 "$steps"); do
        xdotool mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    done
    xdotool mouseup "$button"
    [ -n "$mod" ] && xdotool keyup ${mod//+/ }
    drags=$((drags + 1))
    if [ "${1:-}" = lasso ]; then lasso_drags=$((lasso_drags + 1)); else strokes=$((strokes + 1)); fi
}
button() { xdotool mousemove "$1" 12 click 1; }

# Opens the save dialog with Ctrl+S and cancels it with Escape in the dialog itself.
save_dialog_cancel() {
    press Escape # a menu left open would take the keys
    press ctrl+s
    local dialog=""
    for _ in $(seq 1 100); do
        dialog=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | grep -vx "$window" | head -1 || true)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || e2e_fail "Ctrl+S opened no save dialog after event $events"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Escape
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --pid "$E2E_APP_PID" | grep -qvx "$window" || return 0
        sleep 0.1
    done
    e2e_fail "the save dialog did not close on Escape"
}

# Waits up to ten seconds for the page to become the same as before.png, or other.
await_page() {
    local diff
    for _ in $(seq 1 20); do
        sleep 0.5
        xdotool mousemove 640 700
        e2e_shot
        diff=$(e2e_page_difference "$E2E_TMP/before.png" "$E2E_TMP/shot.png")
        if [ "$1" = same ]; then [ "$diff" = 0 ] && return 0; else [ "$diff" -gt 1000 ] && return 0; fi
    done
    return 1
}

# Back to a plain state: no menu open, no selection, the pen; then switching the page
# away and back must give the very same page.
check_page_round_trip() {
    press Escape
    button "$PEN_BUTTON"
    sleep 0.5
    press Escape # the pen button may have opened its menu
    xdotool mousemove 640 700
    sleep 0.3
    e2e_shot
    cp "$E2E_TMP/shot.png" "$E2E_TMP/before.png"
    # Word page to whiteboard and back, or whiteboard to word page and back: either way the
    # page comes back. (Next and previous from the whiteboard go to a word page.)
    # Clicks that come while a page is being rebuilt are dropped on purpose, so each
    # switch is awaited before the next click.
    button "$WHITEBOARD_BUTTON"
    if ! await_page other; then
        # A click that closed a menu does not reach the button: once more.
        press Escape
        button "$WHITEBOARD_BUTTON"
        await_page other || e2e_fail "the whiteboard button switched nothing after event $events"
    fi
    cp "$E2E_TMP/shot.png" "$E2E_TMP/other.png"
    button "$WHITEBOARD_BUTTON"
    await_page same
    e2e_expect_same_page "$E2E_TMP/before.png" "switching away and back after event $events"
    checks=$((checks + 1))
}

# Kills the program as a crash would, starts it again on the word file and answers the
# restore question with its default (Return): the page on show and the one the whiteboard
# button switches to are as they were before the kill.
crash_and_restore() {
    sleep 1.5 # the journal takes every change within a second
    local peak
    peak=$(peak_kb)
    [ $((peak - start_peak)) -le "$max_growth" ] || max_growth=$((peak - start_peak))
    kill -KILL "$E2E_APP_PID"
    wait "$E2E_APP_PID" 2>/dev/null || true
    e2e_start_program "$PROGRAM" "$E2E_TMP/words/words.txt"
    local box
    box=$(e2e_question_box)
    [ -n "$box" ] || e2e_fail "no restore question after the kill after event $events"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)
    start_peak=$(peak_kb)
    await_page same
    e2e_expect_same_page "$E2E_TMP/before.png" "the page on show restored after event $events"
    button "$WHITEBOARD_BUTTON"
    await_page other
    e2e_expect_same_page "$E2E_TMP/other.png" "the other page restored after event $events"
    button "$WHITEBOARD_BUTTON"
    await_page same
    restarts=$((restarts + 1))
}

events=0 drags=0 strokes=0 lasso_drags=0 pages=0 checks=0 restarts=0 max_growth=0
start_peak=$(peak_kb)
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
    r=$((RANDOM % 100))
    if [ "$r" -lt 50 ]; then
        random_drag
    elif [ "$r" -lt 58 ]; then
        press "F$((1 + RANDOM % 5))"
    elif [ "$r" -lt 66 ]; then
        n=$((1 + RANDOM % 5))
        key $((2 * n - 1)) && key $((2 * n))
    elif [ "$r" -lt 74 ]; then
        press ctrl+z
    elif [ "$r" -lt 78 ]; then
        press ctrl+y
    elif [ "$r" -lt 84 ]; then
        button $((RANDOM % 2 ? NEXT_BUTTON : PREVIOUS_BUTTON))
        pages=$((pages + 1))
    elif [ "$r" -lt 86 ]; then
        button "$WHITEBOARD_BUTTON"
        pages=$((pages + 1))
    elif [ "$r" -lt 92 ]; then
        # Two lasso drags (the second may move what the first selected), then back to the
        # pen, which puts a selection back into the picture.
        press Escape # a menu left open would take the click
        button "$LASSO_BUTTON"
        random_drag lasso
        random_drag lasso
        press Escape
        button "$PEN_BUTTON"
        press Escape # the pen button may have opened its menu
    elif [ "$r" -lt 95 ]; then
        button $((RANDOM % 2 ? PEN_BUTTON : STROKE_ORDER_BUTTON))
    elif [ "$r" -lt 97 ]; then
        button "$UNDO_BUTTON"
    else
        save_dialog_cancel
    fi
    events=$((events + 1))
    [ -n "${E2E_SOAK_TRACE:-}" ] && echo "event $events kind $r peak $(peak_kb) rss $(awk '/^VmRSS/ {print $2}' "/proc/$E2E_APP_PID/status")" >> "$E2E_SOAK_TRACE"
    if [ $((events % 150)) = 0 ]; then
        alive
        check_page_round_trip
        [ $((checks % 2)) = 1 ] && crash_and_restore
    fi
done
alive
check_page_round_trip

# The program answers: a last stroke of the pen on an erased page shows.
key 1 && key 2 # erase-all
button "$PEN_BUTTON"
sleep 0.5
xdotool mousemove 640 700
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/erased.png"
e2e_drag 1 300 400 900 420
# A busy machine may take a moment to show it.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove 640 700
    e2e_shot
    [ "$(e2e_page_difference "$E2E_TMP/erased.png" "$E2E_TMP/shot.png")" -gt 1000 ] && break
    sleep 1
done
e2e_expect_other_page "$E2E_TMP/erased.png" "the last stroke after $events events"

end_peak=$(peak_kb)
[ $((end_peak - start_peak)) -le "$max_growth" ] || max_growth=$((end_peak - start_peak))
$sanitized || [ "$max_growth" -le $((growth_mb * 1024)) ] ||
    e2e_fail "peak memory grew by $((max_growth / 1024)) MB in one run of the program"

# Nothing written beside the word file or into the working folder.
[ "$(ls -A "$E2E_TMP/cwd")" = "" ] || e2e_fail "files written into the working folder: $(ls -A "$E2E_TMP/cwd")"
[ "$(ls -A "$E2E_TMP/words")" = "words.txt" ] || e2e_fail "files written beside the word file"

echo "soak: ${seconds}s, $events events, $drags drags ($strokes strokes of pen or eraser," \
    "$lasso_drags lasso drags), $pages page switches, $checks page checks, $restarts kills" \
    "and restores, peak memory growth at most $((max_growth / 1024)) MB in one run"
echo "PASS"
