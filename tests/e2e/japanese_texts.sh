#!/usr/bin/env bash
# Under a Japanese locale the file dialogs speak Japanese (Qt's own texts and the
# program's titles); under another locale they stay English. The menus are Japanese in a
# Gothic face under both.
#   japanese_texts.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf '山\n' > "$E2E_TMP/words.txt"
e2e_start_x

# Opens a dialog with the key, expects a window of that title, closes it.
expect_dialog() {
    local key="$1" title="$2" what="$3"
    local window dialog=""
    window=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers "$key"
    # The program's windows by their names (xdotool's own name search misses non-Latin
    # titles).
    for _ in $(seq 1 50); do
        for w in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
            case "$(xdotool getwindowname "$w")" in "$title"*) dialog=$w ;; esac
        done
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || e2e_fail "$what: no dialog titled $title"
    sleep 0.5
    e2e_shot
    cp "$E2E_TMP/shot.png" "$E2E_TMP/$4.png"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Escape
    sleep 0.5
}

# The menus in the interface's Japanese Gothic, not the locale's default Mincho: their
# captions found by shape among the renderings of every installed Japanese face.
expect_gothic_menus() {
    e2e_shot
    e2e_expect_text 240x24+0+0 ファイル "the menu bar ($1)"
    local face
    face=$(cut -d' ' -f5- <<<"$E2E_MATCHED")
    ! e2e_family_is_mincho "$face" || e2e_fail "the menus are drawn in a Mincho ($1: $face)"
}

E2E_LANG=ja_JP.UTF-8 e2e_start_program "$1" "$E2E_TMP/words.txt"
expect_gothic_menus ja_JP
expect_dialog ctrl+s "名前を付けて保存" "the save dialog under a Japanese locale" save-ja
e2e_kill_program TERM

E2E_LANG=en_US.UTF-8 e2e_start_program "$1" "$E2E_TMP/words.txt"
expect_gothic_menus en_US
expect_dialog ctrl+s "Save As" "the save dialog under an English locale" save-en
echo "PASS"
