#!/usr/bin/env bash
# A word file whose first line is ten thousand kanji, then a short word: the window comes up
# with the long word's first characters at a size to write over, and a note below the strip
# says that only they are shown; the short word shows whole and without the note; back on the
# long word the note is there again; with the large tool bar the note is large and whole.
#   long_word.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_start_x
STRIP=24
NOTE="長すぎる語のため初めの"
NOTE_BOX="1000x30+0+$STRIP" # the note over the page's top left corner
{
    printf '永%.0s' $(seq 1 10000)
    printf '\n山\n'
} >"$E2E_TMP/words.txt"

start=$(date +%s%N)
e2e_start_program "$1" "$E2E_TMP/words.txt"
# Reported, not judged (the start-up helper waits a second after the window appears).
echo "window shown and painted within $(( ($(date +%s%N) - start) / 1000000 - 1000 )) ms"

# The template's characters are large enough to write over: their rows are a twelfth of
# the page's height or more, the ink of 永 more than half a row (ten thousand characters
# across the page would be a grey hairline two pixels high).
e2e_page_shot long
read -r x0 y0 x1 y1 <<<"$(glyph_box)"
echo "template glyphs: $x0 $y0 $x1 $y1"
[ $((y1 - y0)) -ge $(((800 - STRIP) / 24)) ] ||
    e2e_fail "the long word's characters are $((y1 - y0)) pixels high"
e2e_expect_text "$NOTE_BOX" "$NOTE" "the note"

# The note takes no input: a stroke started on it is written.
e2e_drag 1 100 35 100 200 30
e2e_page_shot written
[ "$(e2e_darkest_near 100 150 5)" -lt 200 ] || e2e_fail "a stroke started on the note is not written"

# The short word: whole, no note.
e2e_main_key F5
sleep 0.8
e2e_page_shot short
match=$(e2e_text_match "$NOTE_BOX" "$NOTE")
awk -v s="${match%% *}" 'BEGIN { exit !(s < 0.8) }' ||
    e2e_fail "the note is still shown on the short word ($match)"

# Back on the long word: the note again.
e2e_main_key F4
sleep 0.8
e2e_page_shot long-again
e2e_expect_text "$NOTE_BOX" "$NOTE" "the note back on the long word"

# With the large tool bar the note is twice as large, below the strip twice as high, and
# whole: the strip has no room for it.
e2e_kill_program
mkdir -p "$E2E_TMP/config/Tolvanex"
printf '[System]\nToolBarScale=2\n' >"$E2E_TMP/config/Tolvanex/inkwarde.conf"
e2e_start_program "$1" "$E2E_TMP/words.txt"
e2e_page_shot large
e2e_expect_text "1280x60+0+$((2 * STRIP))" "${NOTE}" "the large note" 20 30
e2e_expect_text "1280x60+0+$((2 * STRIP))" "（全10000字）" "the large note's end" 20 30
echo "PASS"
