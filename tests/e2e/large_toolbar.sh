#!/usr/bin/env bash
# The large tool bar all the way: the page indicator in the strip ("1 / 3", ホワイトボード),
# the ファイル menu at twice its size, the whiteboard right after the large tool bar is ticked
# in the settings dialog (no black bars beside it), and at the next start, from the stored
# value, the large strip with the whiteboard's 田の字 squares lying on its ruled lines.
#   large_toolbar.sh PROGRAM
. "$(dirname "$0")/lib.sh"

CONFIG="$E2E_TMP/config/Tolvanex"
CONF="$CONFIG/inkwarde.conf"
printf '十\n十\n山\n' > "$E2E_TMP/words.txt"
BOARD_BUTTON=1267 # the whiteboard toggle at the right end of the normal strip

# "w h" of the program's largest visible window that is not the main window: the open
# menu (a popup of its own).
popup_size() {
    local best="0 0"
    for w in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        [ "$WIDTH" -ge 1280 ] && continue
        read -r bw bh <<<"$best"
        [ $((WIDTH * HEIGHT)) -gt $((bw * bh)) ] && best="$WIDTH $HEIGHT"
    done
    echo "$best"
}

# Opens the ファイル menu with a click on its caption at (x, y) and waits for it.
menu_open() {
    xdotool mousemove "$1" "$2" click 1
    for _ in $(seq 1 30); do
        [ "$(popup_size)" != "0 0" ] && break
        sleep 0.1
    done
    sleep 0.4
}

# The height of the page indicator's text: dark pixels right of the menu buttons, within
# the strip (the crop from x0, the strip's height h).
indicator_height() {
    convert "$E2E_TMP/shot.png" -crop "$(( 900 - $1 ))x$2+$1+0" +repage -threshold 50% -negate \
        -format '%@' info: | awk -F'[x+]' '{ print $2 }'
}

# Black pixels of the last screenshot in a band at each side of the page below the strip.
black_at_sides() {
    local n=0
    for x in 0 1250; do
        local k
        k=$(convert "$E2E_TMP/shot.png" -crop "30x$((800 - $1))+$x+$1" +repage -fill white \
            +opaque black -fill black -opaque black -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
        n=$((n + k))
    done
    echo "$n"
}

setup_open() {
    xdotool mousemove 20 12 click 1
    sleep 0.5
    xdotool key e
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 || e2e_fail "the settings dialog did not open"
    sleep 0.5
}

mkdir -p "$CONFIG"
e2e_start_x
e2e_start_program "$1" "$E2E_TMP/words.txt"

# The normal strip: the indicator names the first of three words.
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/normal-strip.png"
small=$(indicator_height 205 24)
[ -n "$small" ] && [ "$small" -ge 6 ] || e2e_fail "no page indicator in the normal strip ($small)"

menu_open 40 12
import -window root "$E2E_TMP/menu-normal.png"
read -r menu_w menu_h <<<"$(popup_size)"
[ "$menu_h" -gt 100 ] || e2e_fail "the ファイル menu did not open ($menu_w x $menu_h)"
xdotool key Escape
sleep 0.3

# The whiteboard, then the large tool bar ticked in the settings dialog (the fourth box of
# its second page) with the whiteboard on show.
xdotool mousemove "$BOARD_BUTTON" 12 click 1
sleep 0.6
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/board-normal.png"
[ "$(black_at_sides 24)" = 0 ] || e2e_fail "black bars on the whiteboard before the switch"
setup_open
xdotool key ctrl+Tab
sleep 0.3
xdotool key Tab Tab Tab Tab space
sleep 0.3
xdotool key Return
sleep 1
grep -q '^ToolBarScale=2' "$CONF" || e2e_fail "the large tool bar was not stored: $(cat "$CONF")"
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/board-after-switch.png"
black=$(black_at_sides 48)
[ "$black" = 0 ] || e2e_fail "black bars beside the whiteboard after the switch ($black pixels)"
e2e_expect_pixel 10 400 "255 255 255" 8 "the board at the left edge"
e2e_expect_pixel 1270 400 "255 255 255" 8 "the board at the right edge"
# The strip is twice as high: its indicator (ホワイトボード, right of three doubled menu
# buttons) too.
large=$(indicator_height 410 48)
[ -n "$large" ] && [ "$large" -ge $((small * 17 / 10)) ] ||
    e2e_fail "the indicator did not grow with the strip ($small -> $large)"

# The ファイル menu of the large tool bar: twice as large as the normal one.
menu_open 60 24
import -window root "$E2E_TMP/menu-large.png"
read -r large_w large_h <<<"$(popup_size)"
# Text, pictures and margins double; the frame and the separators stay as they are.
[ "$large_h" -ge $((menu_h * 17 / 10)) ] && [ "$large_w" -ge $((menu_w * 3 / 2)) ] ||
    e2e_fail "the large tool bar's menu is ${large_w} x ${large_h}, the normal one ${menu_w} x ${menu_h}"
xdotool key Escape
sleep 0.3
e2e_exit_program

# The next start takes the large tool bar from the stored value; with 田の字 on, the
# whiteboard's squares lie on its ruled lines (every 50 pixels from the page's top, which
# is the strip's bottom): no guide line between two ruled ones.
sed -i 's/^PracticeGuides=.*/PracticeGuides=1/' "$CONF"
grep -q '^PracticeGuides=1' "$CONF" || e2e_fail "the stored settings have no PracticeGuides key"
e2e_start_program "$1" "$E2E_TMP/words.txt"
xdotool mousemove 640 700
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/start-large.png"
again=$(indicator_height 410 48)
[ -n "$again" ] && [ "$again" -ge $((small * 17 / 10)) ] ||
    e2e_fail "no large indicator at the start from the stored value ($again)"
# The whiteboard button of the large strip is at its right end.
xdotool mousemove 1255 24 click 1
sleep 0.8
xdotool mousemove 640 780
sleep 0.3
e2e_shot
cp "$E2E_TMP/shot.png" "$E2E_TMP/board-guides.png"
[ "$(black_at_sides 48)" = 0 ] || e2e_fail "black bars beside the whiteboard at the start"
# Rows of a column near the left edge in the guides' light red, as page rows.
rows=$(convert "$E2E_TMP/shot.png" -crop 1x700+7+48 +repage -fuzz 4% -fill black \
    -opaque '#F4C8C8' txt:- | awk -F'[,:]' '/#000000/ { print $2 }')
[ "$(wc -w <<<"$rows")" -ge 4 ] || e2e_fail "no 田の字 squares on the whiteboard"
for y in $rows; do
    m=$((y % 50))
    [ "$m" -le 2 ] || [ "$m" -ge 48 ] || e2e_fail "a guide line at page row $y, between ruled lines"
done
echo PASS
