#!/usr/bin/env bash
# The first start shows undo and redo; a stored empty list of buttons shows neither. The
# settings dialog opened from the File menu: ticking the two tool bar boxes and pressing
# OK shows the undo, redo and lasso buttons, which are still there after the program is
# closed and started again; unticking them and pressing Cancel changes nothing.
#   settings_dialog.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_start_x
e2e_start_program "$1"
CONF="$E2E_TMP/config/Tolvanex/inkwarde.conf"

# Left edge of the tool bar at the right end of the top strip: three more buttons move it
# about three button widths to the left. The crop starts right of the menu buttons.
toolbar_left() {
    xdotool mousemove 640 500
    sleep 0.3
    e2e_shot
    convert "$E2E_TMP/shot.png" -crop 980x24+300+0 +repage -fuzz 10% -trim -format '%X' info: |
        tr -d '+'
}

# Opens the dialog with the File menu's settings item (its accelerator E).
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

# Changes both tool bar boxes: to the second page, then Tab to each box and Space.
toolbar_boxes_toggle() {
    xdotool key ctrl+Tab
    sleep 0.3
    xdotool key Tab space Tab space
    sleep 0.3
}

setup_closed() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    e2e_fail "the settings dialog did not close"
}

first=$(toolbar_left)
cp "$E2E_TMP/shot.png" "$E2E_TMP/first-start.png"
e2e_exit_program
[ ! -e "$CONF" ] || e2e_fail "closing after the first start stored the settings: $(cat "$CONF")"
mkdir -p "$(dirname "$CONF")"
printf '[System]\nButtonArray=\n' >"$CONF"
e2e_start_program "$1"
plain=$(toolbar_left)
cp "$E2E_TMP/shot.png" "$E2E_TMP/plain.png"
[ $((plain - first)) -ge 40 ] ||
    e2e_fail "the first start has no undo and redo (tool bar from x=$first, x=$plain with none stored)"

setup_open
toolbar_boxes_toggle
import -window root "$E2E_TMP/dialog.png"
xdotool key Return
setup_closed
with=$(toolbar_left)
[ $((plain - with)) -ge 60 ] ||
    e2e_fail "the optional buttons did not appear (tool bar from x=$plain to x=$with)"
grep -q 'ButtonArray=.*元戻,選択' "$CONF" || e2e_fail "the buttons were not stored: $(cat "$CONF")"

e2e_exit_program
e2e_start_program "$1"
again=$(toolbar_left)
[ "$again" = "$with" ] || e2e_fail "after a restart the tool bar starts at x=$again, not $with"

# Untick both, then Cancel: nothing changes, on screen or in the store.
cp "$CONF" "$E2E_TMP/before-cancel.conf"
setup_open
toolbar_boxes_toggle
xdotool key Escape
setup_closed
cancelled=$(toolbar_left)
[ "$cancelled" = "$with" ] || e2e_fail "Cancel changed the tool bar (x=$cancelled, not $with)"
cmp -s "$CONF" "$E2E_TMP/before-cancel.conf" || e2e_fail "Cancel changed the stored settings"
echo PASS
