#!/usr/bin/env bash
# The README's two commands on a fresh Debian 12, made here: a minimal root from Debian's
# own packages (debootstrap), into which a clean clone of this repository's committed HEAD
# and the shared folder beside it (../shared: the Windows Qt, KanjiVG) are copied. Nothing
# of this machine's installed packages reaches it.
#   run   ./run.sh in one fresh root, under an Xvfb of this machine (its X socket is lent to
#         the root); once the window shows, a screenshot, then the program is ended;
#   test  ./test.sh in full in a second fresh root.
# Usage (as root, or through sudo):
#   scripts/fresh-machine.sh [run|test|both|base]  (default: both; base only makes the base)
# FRESH_MACHINE_DIR names the work folder (default /var/tmp/inkwarde-fresh-machine); the
# debootstrap root is kept there as base.tar and reused (delete it, or set
# FRESH_MACHINE_NEW_BASE=1, for a new one). Logs and the screenshot are written there:
# run.log, test.log, run-shot.png, summary.txt.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
shared="$(cd "$repo/.." && pwd)/shared"
what="${1:-both}"
case "$what" in run | test | both | base) ;; *) echo "usage: $0 [run|test|both|base]" >&2; exit 2 ;; esac
work="${FRESH_MACHINE_DIR:-/var/tmp/inkwarde-fresh-machine}"
suite=bookworm
mirror="${FRESH_MACHINE_MIRROR:-http://deb.debian.org/debian}"

if [ "$(id -u)" -ne 0 ]; then exec sudo -E "$0" "$@"; fi
[ -d "$shared" ] || { echo "no shared folder at $shared" >&2; exit 1; }
mkdir -p "$work"
summary="$work/summary.txt"
: >"$summary"
note() { echo "$*" | tee -a "$summary"; }

# What this script itself needs on this machine.
host_packages=(debootstrap xvfb xdotool imagemagick git)
missing=()
for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- the base: Debian 12 as debootstrap makes it (required and important packages) ---
base="$work/base.tar"
if [ ! -s "$base" ] || [ "${FRESH_MACHINE_NEW_BASE:-0}" = 1 ]; then
    started=$(date +%s)
    rm -rf "$work/base"
    debootstrap --arch=amd64 "$suite" "$work/base" "$mirror"
    # The package lists of an installed Debian 12: the release, its updates and security.
    cat >"$work/base/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
    tar -C "$work/base" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf "$work/base"
    note "base: debootstrap $suite in $(($(date +%s) - started)) s"
fi
[ "$what" = base ] && exit 0

# A fresh root from the base with the clone and the shared folder in /work, as CI lays
# them out. Echoes the root's folder.
mounted=()
root_make() {
    local root="$work/$1"
    root_release "$root"
    # Never delete through a mount that is still there (the host's /dev, say).
    if grep -q " $root/" /proc/mounts; then
        echo "$root still has mounts; not deleting it" >&2
        exit 1
    fi
    rm -rf --one-file-system "$root"
    mkdir -p "$root"
    tar -C "$root" -xf "$base"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # This machine's network, lent to the root: where its way out re-signs TLS with a
    # certificate of its own (a sandbox's egress), Node.js (npm) must trust what this
    # machine trusts. Kept apart from the root's own certificates; apt uses plain HTTP.
    if [ -s /etc/ssl/certs/ca-certificates.crt ]; then
        cp /etc/ssl/certs/ca-certificates.crt "$root/etc/fresh-machine-host-ca.crt"
    fi
    mkdir -p "$root/work"
    git clone -q --no-hardlinks "$repo" "$root/work/main"
    git -C "$root/work/main" checkout -q "$(git -C "$repo" rev-parse HEAD)"
    cp -a "$shared" "$root/work/shared"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --make-rslave "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mounted+=("$root")
}
root_release() {
    local root="$1"
    [ -d "$root" ] || return 0
    # Processes still running in the root (a Wine server, an Xvfb) end first.
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
    done
    sleep 0.5
    for m in tmp/.X11-unix tmp dev/shm dev sys proc; do
        mountpoint -q "$root/$m" 2>/dev/null && umount -R -l "$root/$m"
    done
    return 0
}
release_all() {
    for root in "${mounted[@]}"; do root_release "$root"; done
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    return 0
}
trap release_all EXIT

# A command inside the root, as root in a login-like environment with nothing of this
# shell's environment but what is named.
in_root() {
    local root="$1"
    shift
    local network=()
    [ -s "$root/etc/fresh-machine-host-ca.crt" ] &&
        network=(NODE_EXTRA_CA_CERTS=/etc/fresh-machine-host-ca.crt)
    chroot "$root" /usr/bin/env -i HOME=/root USER=root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${network[@]}" "$@"
}

# --- the run command, under this machine's Xvfb ---
if [ "$what" != test ]; then
    root_make run
    root="$work/run"
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=$(head -1 "$work/display")
    [ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$display"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    started=$(date +%s)
    in_root "$root" DISPLAY="$DISPLAY" bash -c 'cd /work/main && ./run.sh' >"$work/run.log" 2>&1 &
    run_pid=$!
    window=""
    while kill -0 "$run_pid" 2>/dev/null; do
        window=$(xdotool search --onlyvisible --class inkwarde 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 2
    done
    if [ -z "$window" ]; then
        tail -30 "$work/run.log" >&2
        note "run: FAILED, no window (the log is $work/run.log)"
        exit 1
    fi
    sleep 4
    import -window root "$work/run-shot.png"
    note "run: the window showed $(($(date +%s) - started)) s after ./run.sh started; screenshot $work/run-shot.png"
    root_release "$root"
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
fi

# --- the test command, in full ---
if [ "$what" != run ]; then
    root_make test
    root="$work/test"
    started=$(date +%s)
    status=0
    in_root "$root" bash -c 'cd /work/main && ./test.sh' >"$work/test.log" 2>&1 || status=$?
    elapsed=$(($(date +%s) - started))
    root_release "$root"
    tail -15 "$work/test.log"
    if [ "$status" -ne 0 ]; then
        note "test: FAILED (status $status) after $elapsed s; the log is $work/test.log"
        exit 1
    fi
    note "test: ./test.sh passed in $elapsed s"
fi
cat "$summary"
