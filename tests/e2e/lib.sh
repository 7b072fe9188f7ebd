# Helpers for end-to-end tests: a private X server, a private home, the real program,
# real X input through xdotool and pixels read from screenshots.
# Source it, then call e2e_start_program WORDFILE...; everything is torn down on exit.

set -euo pipefail

E2E_TMP=$(mktemp -d /tmp/inkwarde-e2e.XXXXXX)
E2E_SOURCE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
E2E_XVFB_PID=""
E2E_APP_PID=""

e2e_cleanup() {
    [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null || true
    [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    # In the sanitizer build a report ends the program; it must fail the test even when
    # the script's own checks came through.
    local reports=0
    if grep -ls -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error:' \
        "$E2E_TMP"/*.log >/dev/null 2>&1; then
        grep -s -A30 -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error:' \
            "$E2E_TMP"/*.log >&2 || true
        reports=1
        E2E_KEEP=1
    fi
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $E2E_TMP"; else rm -rf "$E2E_TMP"; fi
    [ "$reports" = 0 ] || exit 1
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    import -window root "$E2E_TMP/failure.png" 2>/dev/null && echo "screenshot: $E2E_TMP/failure.png" >&2
    E2E_KEEP=1
    exit 1
}

# Starts Xvfb on a free display (it picks the number itself) and exports DISPLAY. The
# server never resets: a reset when the last client leaves (between two runs of the
# program) briefly refuses connections.
e2e_start_x() {
    exec 3> "$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    for _ in $(seq 1 100); do
        [ -s "$E2E_TMP/display" ] && break
        sleep 0.05
    done
    exec 3>&-
    [ -s "$E2E_TMP/display" ] || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(tr -d '\n' < "$E2E_TMP/display")"
}

# Starts the program with the given arguments and waits until its window is painted. The
# program runs in the locale E2E_LANG (C.UTF-8 unless set), whatever the caller's is: the
# texts of dialogs and the default faces depend on it.
e2e_start_program() {
    local program="$1"
    shift
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/config" "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="${E2E_LANG:-C.UTF-8}" \
        HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
        XDG_STATE_HOME="$E2E_TMP/state" \
        "$program" "$@" >"$E2E_TMP/program.log" 2>&1 &
    E2E_APP_PID=$!
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --pid "$E2E_APP_PID" >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool search --onlyvisible --pid "$E2E_APP_PID" >/dev/null 2>&1 ||
        e2e_fail "the program's window did not appear"
    sleep 1
}

# A screenshot of the page (pointer moved away) kept as NAME.png.
e2e_page_shot() {
    xdotool mousemove 640 700
    sleep 0.4
    e2e_shot
    cp "$E2E_TMP/shot.png" "$E2E_TMP/$1.png"
}

# A click on the tool bar at x, and time for what it does.
e2e_toolbar_click() {
    xdotool mousemove "$1" 12 click 1
    sleep 0.8
}

# A key for the main window: focus goes back to it first (a closed dialog leaves the
# keyboard focus nowhere).
e2e_main_key() {
    local window
    window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)
    xdotool mousemove 640 500
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.2
    xdotool key --clearmodifiers "$1"
}

# The program's question box (any of its windows narrower than 800 pixels), waited for up
# to three seconds; empty when none is shown.
e2e_question_box() {
    for _ in $(seq 1 30); do
        for w in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w")"
            if [ "$WIDTH" -lt 800 ]; then echo "$w"; return 0; fi
        done
        sleep 0.1
    done
}

# Ends the program with SIGKILL, as a crash would, or with the signal given (TERM and HUP
# close it as the session's end does), and forgets any recovery journal it leaves, so that
# the next start asks nothing.
e2e_kill_program() {
    kill "-${1:-KILL}" "$E2E_APP_PID"
    wait "$E2E_APP_PID" 2>/dev/null || true
    E2E_APP_PID=""
    rm -rf "$E2E_TMP/state"
}

# Closes the program with the File menu's exit item and waits until it has ended. With
# "ask" the question about unsaved strokes must come, and is answered 終了 (Tab from the
# default button 保存して終了).
e2e_exit_program() {
    xdotool mousemove 20 12 click 1
    sleep 0.5
    xdotool key x
    if [ "${1:-}" = ask ]; then
        local box
        box=$(e2e_question_box)
        [ -n "$box" ] || e2e_fail "the exit command did not ask about the unsaved strokes"
        sleep 0.3
        xdotool key Tab space
    fi
    for _ in $(seq 1 50); do
        kill -0 "$E2E_APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program did not end"
    E2E_APP_PID=""
}

# Waits for the dialog titled TITLE, types TEXT over what its name field holds, confirms
# with Return and waits for the dialog to go.
e2e_dialog_answer() {
    local dialog=""
    for _ in $(seq 1 50); do
        dialog=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || e2e_fail "the dialog \"$1\" did not open"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$2"
    sleep 0.2
    xdotool key --clearmodifiers Return
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || break
        sleep 0.1
    done
}

# Saves the picture under NAME: Ctrl+S in the program's first window, then the save dialog.
e2e_save_as() {
    local window
    window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+s
    e2e_dialog_answer "Save As" "$1"
}

e2e_shot() { import -window root "$E2E_TMP/shot.png"; }

# Pixel of the last screenshot as "R G B" in decimal.
e2e_pixel() {
    convert "$E2E_TMP/shot.png" -format '%[fx:int(255*p{'"$1"','"$2"'}.r)] %[fx:int(255*p{'"$1"','"$2"'}.g)] %[fx:int(255*p{'"$1"','"$2"'}.b)]' info:
}

# Drags with a button along a straight line in paced steps, as a pen reports them.
e2e_drag() {
    local button="$1" x0="$2" y0="$3" x1="$4" y1="$5" steps="${6:-30}"
    xdotool mousemove "$x0" "$y0" mousedown "$button"
    for i in $(seq 1 "$steps"); do
        xdotool mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
        sleep 0.004
    done
    xdotool mouseup "$button"
    sleep 0.3
}

# Asserts that a pixel's colour is within tolerance of "R G B".
e2e_expect_pixel() {
    local x="$1" y="$2" want="$3" tol="${4:-40}" what="$5"
    local got
    got=$(e2e_pixel "$x" "$y")
    read -r r g b <<<"$got"
    read -r wr wg wb <<<"$want"
    local dr=$((r - wr)) dg=$((g - wg)) db=$((b - wb))
    if [ ${dr#-} -gt "$tol" ] || [ ${dg#-} -gt "$tol" ] || [ ${db#-} -gt "$tol" ]; then
        e2e_fail "$what: pixel ($x, $y) is ($got), expected about ($want)"
    fi
}

# Darkest grey level (0..255) in a square of the last screenshot centred on (x, y).
e2e_darkest_near() {
    local x="$1" y="$2" r="${3:-12}"
    convert "$E2E_TMP/shot.png" -crop "$((2 * r))x$((2 * r))+$((x - r))+$((y - r))" +repage \
        -colorspace gray -format '%[fx:int(255*minima)]' info:
}

# Number of differing pixels between two screenshots, below the top strip.
e2e_page_difference() {
    convert "$1" -crop 1280x760+0+30 +repage "$E2E_TMP/diff-a.png"
    convert "$2" -crop 1280x760+0+30 +repage "$E2E_TMP/diff-b.png"
    compare -metric AE "$E2E_TMP/diff-a.png" "$E2E_TMP/diff-b.png" null: 2>&1 || true
}

# Takes a screenshot (pointer moved out of the way) and asserts that the page equals the
# one in the screenshot file ref, pixel for pixel.
e2e_expect_same_page() {
    local ref="$1" what="$2"
    xdotool mousemove 640 700
    sleep 0.2
    e2e_shot
    local diff
    diff=$(e2e_page_difference "$ref" "$E2E_TMP/shot.png")
    [ "$diff" = 0 ] || e2e_fail "$what: $diff pixels of the page differ"
}

# Takes a screenshot and asserts that the page clearly differs from the one in ref.
e2e_expect_other_page() {
    local ref="$1" what="$2"
    e2e_shot
    local diff
    diff=$(e2e_page_difference "$ref" "$E2E_TMP/shot.png")
    [ "$diff" -gt 1000 ] || e2e_fail "$what: the page looks the same ($diff pixels differ)"
}

# Moves the pointer along the given points ("x,y" ...) from the first one, in paced steps
# of about 4 pixels.
e2e_path() {
    local from="$1"
    shift
    local x0=${from%,*} y0=${from#*,}
    for to in "$@"; do
        local x1=${to%,*} y1=${to#*,}
        local dx=$((x1 - x0)) dy=$((y1 - y0))
        local len=$(((${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 4 + 1))
        for i in $(seq 1 "$len"); do
            xdotool mousemove $((x0 + dx * i / len)) $((y0 + dy * i / len))
            sleep 0.004
        done
        x0=$x1
        y0=$y1
    done
}

# A left-button drag along a path ("x,y" ...) with the given keys held ("ctrl+alt", or ""
# for none).
e2e_drag_path() {
    local keys="$1" first="$2"
    shift 2
    [ -n "$keys" ] && xdotool keydown "$keys"
    xdotool mousemove "${first%,*}" "${first#*,}" mousedown 1
    e2e_path "$first" "$@"
    xdotool mouseup 1
    [ -n "$keys" ] && xdotool keyup "$keys"
    sleep 0.3
}

# Pixels of the last screenshot's page in the shape outline's colours (0x888888 XOR'ed
# over white or over the template's grey).
e2e_outline_pixels() {
    local n=0
    for c in '#777777' '#484848'; do
        local k
        k=$(convert "$E2E_TMP/shot.png" -crop 1280x760+0+30 +repage -fill white +opaque "$c" \
            -fill black -opaque "$c" -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
        n=$((n + k))
    done
    echo "$n"
}

e2e_expect_no_outline() {
    local n
    n=$(e2e_outline_pixels)
    [ "$n" = 0 ] || e2e_fail "$1: $n outline pixels left on the page"
}

# The bounding box "x0 y0 x1 y1" of the template's grey glyph in the last screenshot, left
# of x = width (default: the whole 1280-pixel screen). Needs STRIP, the top strip's height.
glyph_box() {
    convert "$E2E_TMP/shot.png" -crop "${1:-1280}x$((800 - STRIP))+0+$STRIP" +repage \
        -fill white +opaque '#C0C0C0' -format '%@' info: |
        awk -F'[x+]' -v top="$STRIP" '{ print $3, $4 + top, $3 + $1, $4 + top + $2 }'
}

# Screen points "x y x y ..." of stroke k (1-based) of the given strokes, tracing the
# glyph: the extent of all the strokes' points is mapped onto the glyph's box, inset by
# half the width of the template's strokes (the points lie on their middles).
stroke_points() {
    local strokes="$1" k="$2" box="$3"
    awk -v k="$k" -v box="$box" '
        { for (i = 1; i <= NF; i++) v[NR, i] = $i; n[NR] = NF
          for (i = 1; i < NF; i += 2) {
              if (!seen || $i < rx0) rx0 = $i; if (!seen || $i > rx1) rx1 = $i
              if (!seen || $(i+1) < ry0) ry0 = $(i+1); if (!seen || $(i+1) > ry1) ry1 = $(i+1)
              seen = 1 } }
        END { split(box, g, " ")
              inset = (g[3] - g[1]) * 0.03
              g[1] += inset; g[2] += inset; g[3] -= inset; g[4] -= inset
              sx = (g[3] - g[1]) / (rx1 - rx0); sy = (g[4] - g[2]) / (ry1 - ry0)
              for (i = 1; i < n[k]; i += 2)
                  printf "%d %d ", g[1] + (v[k,i] - rx0) * sx, g[2] + (v[k,i+1] - ry0) * sy
              printf "\n" }' <<<"$strokes"
}

# Traces stroke K of the character with code point CP over its template in BOX (see
# stroke_points), in STEPS paced steps between its points as a pen reports them, with a
# sideways wobble of up to WOBBLE pixels (0: none), then waits PAUSE seconds.
#   e2e_trace CP K BOX STEPS WOBBLE PAUSE
e2e_trace() {
    local -a p
    read -r -a p <<<"$(stroke_points "$1" "$2" "$3")"
    local steps="$4" wobble="$5" pause="$6" i j
    xdotool mousemove "${p[0]}" "${p[1]}" mousedown 1
    for ((i = 2; i < ${#p[@]}; i += 2)); do
        local x0=${p[i-2]} y0=${p[i-1]} x1=${p[i]} y1=${p[i+1]}
        for j in $(seq 1 "$steps"); do
            local dx=0
            [ "$wobble" -gt 0 ] && dx=$(((i + j) % (2 * wobble + 1) - wobble))
            xdotool mousemove $((x0 + (x1 - x0) * j / steps + dx)) $((y0 + (y1 - y0) * j / steps))
            sleep 0.004
        done
    done
    xdotool mouseup 1
    sleep "$pause"
}

# Pixels of the last screenshot below the top strip (TOP pixels high) in the colour
# "R,G,B".
e2e_colour_pixels() {
    convert "$E2E_TMP/shot.png" -crop "1280x$((800 - $2))+0+$2" +repage \
        -fill white +opaque "rgb($1)" -fill black -opaque "rgb($1)" \
        -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

# Where TEXT stands in the box CROP ("WxH+X+Y") of the last screenshot, whatever face drew
# it: the text rendered in every installed Japanese face at pixel sizes MIN..MAX (default
# 10..24) is searched for in the box (tests/e2e/text_match.cpp, built as E2E_TEXT_MATCH,
# else the one of build/). Prints the best "SCORE X Y SIZE FAMILY" (SCORE 1 is the same
# pixels; X, Y the top left of the text's ink on the screen). The text drawn in its glyphs
# scores above 0.8; boxes for missing glyphs, Latin letters or another text far lower.
e2e_text_match() {
    local tool="${E2E_TEXT_MATCH:-$E2E_SOURCE_ROOT/build/tests/e2e/text_match}"
    [ -x "$tool" ] || e2e_fail "no text_match tool at $tool (build the project first)"
    "$tool" "$E2E_TMP/shot.png" "$1" "$2" "${3:-10}" "${4:-24}"
}

# Fails unless TEXT stands in CROP drawn with its glyphs (see e2e_text_match, MIN and MAX
# its sizes); prints the match and keeps it in E2E_MATCHED for the caller.
E2E_MATCHED=""
e2e_expect_text() {
    local crop="$1" text="$2" what="$3"
    E2E_MATCHED=$(e2e_text_match "$crop" "$text" "${4:-10}" "${5:-24}")
    echo "$what: $text matched as $E2E_MATCHED"
    awk -v s="${E2E_MATCHED%% *}" 'BEGIN { exit !(s >= 0.8) }' ||
        e2e_fail "$what: $text is not shown in its glyphs ($E2E_MATCHED)"
}

# Whether a family name is a Mincho's.
e2e_family_is_mincho() {
    grep -qiE 'mincho|明朝|serif' <<<"$1"
}
