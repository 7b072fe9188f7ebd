#!/usr/bin/env bash
# Undo and redo on a page of more than a hundred strokes, where replay starts from the
# state it kept some strokes back: every page shown after an undo or redo equals the page
# as it was written, pixel for pixel, also after undoing past that state.
#   undo_long_page.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '山\n' > "$E2E_TMP/words.txt"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"
window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)

keys() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers --repeat "$2" --delay 100 "$1"
    sleep 0.8
}

# A short stroke of the default pen in cell n of a 12 x 10 grid over the page.
stroke() {
    local n="$1"
    local x=$((60 + 100 * (n % 12))) y=$((70 + 70 * (n / 12)))
    e2e_drag 1 "$x" "$y" $((x + 60)) $((y + 25 - 10 * (n % 5))) 4
}

for n in $(seq 0 99); do stroke "$n"; done
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/page100.png"
stroke 100
stroke 101
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/page102.png"
stroke 102
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/page103.png"
drawn=$(e2e_page_difference "$E2E_TMP/page100.png" "$E2E_TMP/page103.png")
[ "$drawn" -gt 300 ] || e2e_fail "the last three strokes are not drawn ($drawn pixels differ)"

keys ctrl+z 1
e2e_expect_same_page "$E2E_TMP/page102.png" "one undo"
keys ctrl+z 2
e2e_expect_same_page "$E2E_TMP/page100.png" "three undos"
keys ctrl+y 3
e2e_expect_same_page "$E2E_TMP/page103.png" "three redos"
# Back past the state replay kept, and forward again.
keys ctrl+z 45
keys ctrl+y 42
e2e_expect_same_page "$E2E_TMP/page100.png" "45 undos and 42 redos"
keys ctrl+y 3
e2e_expect_same_page "$E2E_TMP/page103.png" "all redone"
echo "PASS"
