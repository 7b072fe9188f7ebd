#!/usr/bin/env bash
# After the window's size changes, the page is shown whole at one scale and ink lands
# under the pointer; going back to the full size shows the page at scale 1 again.
#   resize_mapping.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '山\n' > "$E2E_TMP/words.txt"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"
window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)

# Restored to a smaller window: the 1280 x 776 page is shown at about half its size.
xdotool windowsize "$window" 700 420
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 700 ] || e2e_fail "the window was not resized (width $WIDTH)"

# A stroke across the upper part of the shown page, where the template is white.
e2e_drag 1 $((X + 150)) $((Y + 60)) $((X + 550)) $((Y + 60)) 40
e2e_shot
for x in 200 350 500; do
    e2e_expect_pixel $((X + x)) $((Y + 60)) "255 0 0" 60 "ink under the pointer at x $x"
done
e2e_expect_pixel $((X + 200)) $((Y + 50)) "255 255 255" 10 "the ink stays on its line"

# Back to the full screen: the page at scale 1 shows the stroke where the pointer met the
# page. The small window showed the page at min(700 / 1280, 396 / 776) with no margin
# above it, so the stroke lies at page row (60 - 24) / scale.
xdotool windowsize "$window" 1280 800
sleep 1
e2e_shot
row=$(awk 'BEGIN { s = 396 / 776; if (700 / 1280 < s) s = 700 / 1280; printf "%d", 24 + 36 / s + 0.5 }')
e2e_expect_pixel 640 "$row" "255 0 0" 60 "the stroke on the page at full size"
e2e_expect_pixel 640 $((row + 12)) "255 255 255" 10 "the stroke at full size is still one line"
echo "PASS"
