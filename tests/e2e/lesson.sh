#!/usr/bin/env bash
# Lessons on the real program: strokes on two words and the whiteboard are saved as a
# lesson; after the exit command the program started with the lesson file shows every page
# exactly as before. Ctrl+X with unsaved strokes asks, and キャンセル keeps the program and
# its pages. The PDF export has one page per word and the whiteboard last, each showing its
# page (checked by rendering the PDF with poppler), and says that it was written.
#   lesson.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_start_x
printf '山川\n海\n' > "$E2E_TMP/words.txt"
e2e_start_program "$1" "$E2E_TMP/words.txt"

# Tool bar from the right: whiteboard, next word, previous word.
WBRD_BUTTON=1265
LESSON="$E2E_TMP/class.inkwarde"
PDF="$E2E_TMP/class.pdf"

menu_item() {
    xdotool mousemove 20 12 click 1
    sleep 0.5
    xdotool key "$1"
}
dialog_answer() {
    e2e_dialog_answer "$1" "$2"
    sleep 0.5
}
program_ended() {
    for _ in $(seq 1 50); do
        kill -0 "$E2E_APP_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Word 1, word 2 and the whiteboard, each with its own strokes.
e2e_drag 1 300 300 700 400 30
e2e_drag 1 900 200 1000 600 30
e2e_page_shot word1
e2e_main_key F5
sleep 0.8
e2e_drag 1 400 200 800 650 30
e2e_page_shot word2
e2e_expect_other_page "$E2E_TMP/word1.png" "the second word"
e2e_toolbar_click "$WBRD_BUTTON"
e2e_drag 1 200 500 1100 300 40
e2e_page_shot board
e2e_expect_other_page "$E2E_TMP/word2.png" "the whiteboard"
e2e_toolbar_click "$WBRD_BUTTON"
e2e_expect_same_page "$E2E_TMP/word2.png" "back on the second word"

# Save the lesson, then the exit command: nothing unsaved, so the program ends at once.
menu_item v
dialog_answer "授業を保存" "$LESSON"
[ -s "$LESSON" ] || e2e_fail "no lesson file written"
[ "$(head -c 7 "$LESSON")" = INKWLSN ] || e2e_fail "the lesson file does not start with its magic"
e2e_main_key ctrl+x
program_ended || e2e_fail "the program did not end after a saved lesson"

# Started with the lesson: the word that was current, then the others, exactly as before.
e2e_start_program "$1" "$LESSON"
e2e_expect_same_page "$E2E_TMP/word2.png" "the opened lesson's current word"
e2e_main_key F4
sleep 0.8
e2e_expect_same_page "$E2E_TMP/word1.png" "the opened lesson's first word"
e2e_toolbar_click "$WBRD_BUTTON"
e2e_expect_same_page "$E2E_TMP/board.png" "the opened lesson's whiteboard"
e2e_toolbar_click "$WBRD_BUTTON"

# A new stroke, then Ctrl+X: the question; キャンセル keeps the program and its pages.
e2e_drag 1 300 650 900 650 30
e2e_page_shot unsaved
e2e_main_key ctrl+x
box=$(e2e_question_box)
[ -n "$box" ] || e2e_fail "Ctrl+X with unsaved strokes did not ask"
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/question.png"
eval "$(xdotool getwindowgeometry --shell "$box")"
# The buttons are 保存して終了, 終了, キャンセル from the left; キャンセル ends at the box's right.
xdotool mousemove $((X + WIDTH - 55)) $((Y + HEIGHT - 24)) click 1
sleep 0.8
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "キャンセル ended the program"
[ -z "$(e2e_question_box)" ] || e2e_fail "the question is still shown after キャンセル"
e2e_expect_same_page "$E2E_TMP/unsaved.png" "the pages after キャンセル"

# The PDF of every page: two words and the whiteboard.
menu_item p
dialog_answer "PDFに書き出す" "$PDF"
[ -s "$PDF" ] || e2e_fail "no PDF written"
# A message says it was written, with its page count and name; Return closes it.
box=$(e2e_question_box)
[ -n "$box" ] || e2e_fail "nothing said that the PDF was written"
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/pdf-written.png"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
sleep 0.5
[ -z "$(e2e_question_box)" ] || e2e_fail "the message after the PDF did not close"
pages=$(pdfinfo "$PDF" | sed -n 's/^Pages: *//p')
[ "$pages" = 3 ] || e2e_fail "the PDF has $pages pages, expected 3"
pdfinfo "$PDF" | grep -Eq 'Page size: +84[12](\.[0-9]+)? x 595' || e2e_fail "the pages are not A4 landscape: $(pdfinfo "$PDF" | grep 'Page size')"
pdftoppm -r 60 -png "$PDF" "$E2E_TMP/pdf"

# Width of the grey template on a rendered page, and how many pixels have ink colours.
template_width() {
    convert "$1" -fuzz 4% -fill black -opaque '#C0C0C0' -fill white +opaque black -trim \
        -format '%w' info:
}
ink_pixels() {
    convert "$1" -fx 'r>0.7 && g<0.3 && b<0.3' -format '%[fx:int(w*h*mean+0.5)]' info:
}
w1=$(template_width "$E2E_TMP/pdf-1.png")
w2=$(template_width "$E2E_TMP/pdf-2.png")
# 山川 is two characters wide, 海 one.
[ "$w1" -gt $((w2 * 3 / 2)) ] || e2e_fail "page 1 does not show 山川 beside page 2's 海 (template widths $w1 and $w2)"
for n in 1 2 3; do
    ink=$(ink_pixels "$E2E_TMP/pdf-$n.png")
    [ "$ink" -gt 50 ] || e2e_fail "PDF page $n shows no ink ($ink pixels)"
done
# The whiteboard page shows its grid: a column near the page's left edge (beside any
# template text) crosses the board's horizontal lines, and nothing on a word page.
grid_rows() {
    convert "$1" -crop 1x400+30+50 +repage -colorspace gray -fx 'p<0.97' \
        -format '%[fx:int(w*h*mean+0.5)]' info:
}
board=$(grid_rows "$E2E_TMP/pdf-3.png")
word=$(grid_rows "$E2E_TMP/pdf-2.png")
[ "$board" -ge 5 ] && [ "$word" = 0 ] ||
    e2e_fail "PDF page 3 is not the whiteboard (grid rows $board, on a word page $word)"

# The exit command again: the question, and 終了 (Tab from the default button) ends.
e2e_main_key ctrl+x
box=$(e2e_question_box)
[ -n "$box" ] || e2e_fail "the second Ctrl+X did not ask"
xdotool key Tab space
program_ended || e2e_fail "終了 did not end the program"
echo PASS
