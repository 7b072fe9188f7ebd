#!/usr/bin/env bash
# The template is drawn antialiased: its edge pixels take grey levels between the
# template grey (192) and white, and the page holds nothing but those greys.
#   template_edges.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '山花\n' > "$E2E_TMP/words.txt"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"
xdotool mousemove 5 790 # the pointer off the page's middle
sleep 0.2
e2e_shot

# Colours of the page below the strip, "count r g b" per line.
convert "$E2E_TMP/shot.png" -crop 1280x760+0+30 +repage -depth 8 -format %c histogram:info:- |
    sed -E 's/^ *([0-9]+): \( *([0-9]+), *([0-9]+), *([0-9]+).*/\1 \2 \3 \4/' >"$E2E_TMP/colours"
read -r full between other < <(awk '
    $2 == $3 && $3 == $4 && $2 == 192 { full += $1; next }
    $2 == $3 && $3 == $4 && $2 > 192 && $2 < 255 { between += $1; next }
    !($2 == 255 && $3 == 255 && $4 == 255) { other += $1 }
    END { printf "%d %d %d\n", full, between, other }' "$E2E_TMP/colours")
echo "template grey: $full, edge greys: $between, other colours: $other"
[ "$full" -gt 10000 ] || e2e_fail "the template is not shown in its grey ($full pixels)"
[ "$between" -gt 500 ] || e2e_fail "the template's edges have no grey levels ($between pixels)"
[ "$other" -eq 0 ] || e2e_fail "$other pixels of the page are neither white nor template grey"
echo "PASS"
