#!/usr/bin/env bash
# The editor under a Wayland compositor (weston's headless backend, a socket of its own): it
# starts on Qt's wayland platform, puts up its main window "Tavelin 1.0" and draws it, and keeps
# running. The compositor's protocol log (WAYLAND_DEBUG) shows each step.
# Usage: WaylandStart.sh <program> <scratch folder>; exit 77 (skipped) without weston.
set -euo pipefail
program=$1
scratch=$2
source "$(dirname "$0")/ShellHelpers.sh"
if ! command -v weston >/dev/null; then
    echo "skipped: weston is not installed"
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch/runtime"
chmod 700 "$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$scratch/runtime
# What weston said, for a failure's message.
fail_with_log() {
    fail "$*"$'\n'"$(tail -n 20 "$scratch/weston.log")"
}

setsid weston --backend=headless-backend.so --socket=tavelin --idle-time=0 --width=1024 \
    --height=768 </dev/null >"$scratch/weston.log" 2>&1 &
remember_group $!
wait_for test -S "$XDG_RUNTIME_DIR/tavelin" || fail_with_log "weston did not open its socket"

log=$scratch/client.log
WAYLAND_DISPLAY=tavelin QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    setsid "$program" </dev/null >"$log" 2>&1 &
editor=$!
remember_group $editor
titled() { grep -q 'xdg_toplevel@[0-9]*\.set_title("Tavelin 1\.0")' "$log"; }
wait_for titled || fail_with_log "no main window \"Tavelin 1.0\" on Wayland:"$'\n'"$(grep -v '^\[' "$log")"
# A buffer attached after the title: the window was drawn.
drawn() { sed -n '/set_title("Tavelin 1\.0")/,$p' "$log" | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@'; }
wait_for drawn || fail_with_log "the main window was never drawn"
kill -0 "$editor" 2>/dev/null || fail_with_log "the editor stopped: $(grep -v '^\[' "$log")"
