#!/usr/bin/env bash
# The program started with settings files written by hand uses them: the optional tool
# buttons, the stroke-order pen at start without end numbers, preset 0 and the whiteboard
# grid; the exit command writes the eraser size back. Once with the configuration files
# of the registry kind (where the exit question is switched off by hand), once with INI
# files in the documents folder (where it asks about the unsaved strokes).
#   settings_files.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_start_x
CONFIG="$E2E_TMP/config/Tolvanex"
DOCS="$E2E_TMP/home/Documents"
printf '山川\n' >"$E2E_TMP/words.txt"

toolbar_left() {
    xdotool mousemove 640 700
    sleep 0.3
    e2e_shot
    convert "$E2E_TMP/shot.png" -crop 980x24+300+0 +repage -fuzz 10% -trim -format '%X' info: |
        tr -d '+'
}


# Pixels of a strip of the last screenshot (geometry WxH+X+Y) close to pure red.
red_pixels() {
    convert "$E2E_TMP/shot.png" -crop "$1" +repage -fuzz 20% -fill black -opaque red \
        -fill white +opaque black -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

# What the hand-written settings must show, whichever kind of store holds them.
check_run() {
    local what="$1"
    local left
    left=$(toolbar_left)
    [ $((plain - left)) -ge 60 ] || e2e_fail "$what: no optional buttons (x=$left, plain $plain)"

    # The stroke-order pen from the start: red first stroke, a disc at the start only.
    e2e_drag 1 250 40 250 140 25
    e2e_shot
    e2e_expect_pixel 250 90 "254 154 154" 12 "$what: first stroke of the stroke-order pen"
    [ "$(e2e_darkest_near 250 40)" -lt 60 ] || e2e_fail "$what: no number disc at the start"
    [ "$(e2e_darkest_near 250 140 8)" -gt 120 ] || e2e_fail "$what: an end number although it is off"

    # The whiteboard: red horizontal lines 40 pixels apart, vertical ones 60 apart, and
    # the stroke-order pen gives way to preset 0, a green pen 8 pixels wide.
    xdotool mousemove 1265 12 click 1
    sleep 0.8
    e2e_drag 1 400 300 600 300 25
    e2e_shot
    local rows cols
    rows=$(red_pixels 1x400+30+30)
    cols=$(red_pixels 600x1+3+250)
    [ "$rows" -ge 9 ] && [ "$rows" -le 11 ] || e2e_fail "$what: $rows horizontal grid lines in 400 pixels"
    [ "$cols" -ge 9 ] && [ "$cols" -le 11 ] || e2e_fail "$what: $cols vertical grid lines in 600 pixels"
    e2e_expect_pixel 500 300 "0 255 0" 30 "$what: preset 0 on the whiteboard"
    e2e_expect_pixel 500 303 "0 255 0" 30 "$what: preset 0's width"
    e2e_expect_pixel 500 310 "255 255 255" 30 "$what: preset 0's width"
    cp "$E2E_TMP/shot.png" "$E2E_TMP/$what.png"

    # The medium eraser from the eraser button's menu, then exit.
    xdotool mousemove "$ERASER_MENU" 12 click 1
    sleep 0.5
    xdotool key 2
    sleep 0.3
    e2e_exit_program "$2"
}

# A plain start first, for the tool bar without the optional buttons (a stored empty
# ButtonArray: a first start would show undo and redo).
mkdir -p "$CONFIG"
printf '[System]\nButtonArray=\n' >"$CONFIG/inkwarde.conf"
e2e_start_program "$1"
plain=$(toolbar_left)
e2e_exit_program
rm -rf "$E2E_TMP/config" "$DOCS"
# The eraser button's drop-down arrow with the three optional buttons shown.
ERASER_MENU=1123

# 1. The registry kind: the configuration files, typed by hand in UTF-8.
mkdir -p "$CONFIG"
printf '[System]\nButtonArray=元戻,選択\nStartOrder=1\nEndNumber=0\nStartMaximize=1\nExitConfirm=0\n' \
    >"$CONFIG/inkwarde.conf"
printf '; typed by hand\n[Pen]\nPenCount=2\n[Pen00]\nPenColor=65280\nPenWidth=8\nPenAlpha=1\n[WhiteBoard]\nPenColor=255\nHWidth=40\nVerticalLine=1\nVWidth=60\n[Erase]\nDefault=1\n' \
    >"$CONFIG/Common.conf"
e2e_start_program "$1" "$E2E_TMP/words.txt"
check_run registry no-question
grep -q '^Default=2' "$CONFIG/Common.conf" || e2e_fail "eraser size not written: $(cat "$CONFIG/Common.conf")"
grep -q 'HWidth=40' "$CONFIG/Common.conf" || e2e_fail "the common store lost its grid"

# 2. The INI kind: the switch in the program's INI file (with a byte-order mark), the
#    common settings in code page 932 without an eraser section.
rm -rf "$E2E_TMP/config"
mkdir -p "$DOCS"
printf '\xEF\xBB\xBF[System]\r\nuseReg=0\r\nButtonArray=選択,元戻\r\nStartOrder=1\r\nEndNumber=0\r\n' \
    >"$DOCS/Inkwardeinkwarde.ini"
printf '[pen]\r\npencount=2\r\n[Pen00]\r\nPenColor=65280\r\nPenWidth=8\r\nPenAlpha=1\r\n[DefPenColor01]\r\nName=\x82\xB7\x82\xDD\r\n[WhiteBoard]\r\nPenColor=255\r\nHWidth=40\r\nVerticalLine=1\r\nVWidth=60\r\n' \
    >"$DOCS/InkwardeCommon.ini"
e2e_start_program "$1" "$E2E_TMP/words.txt"
check_run ini ask
grep -q '^Default=2' "$DOCS/InkwardeCommon.ini" || e2e_fail "eraser size not written: $(cat "$DOCS/InkwardeCommon.ini")"
grep -q '^Name=すみ' "$DOCS/InkwardeCommon.ini" || e2e_fail "the colour name was not kept"
[ ! -e "$E2E_TMP/config/Tolvanex" ] || e2e_fail "the INI kind wrote configuration files"
echo PASS
