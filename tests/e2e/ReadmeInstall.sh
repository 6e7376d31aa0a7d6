#!/usr/bin/env bash
# The README's install as a new user on a plain X desktop meets it: the release build that
# bash scripts/start made, installed with cmake --install into a fresh prefix (every file
# checked), then Tavelin made the default for plain text with xdg-mime and a file opened with
# xdg-open, with no desktop that xdg-utils knows (XDG_CURRENT_DESKTOP unset), in an X server
# of its own. The editor shows it opened that file by saving a typed character into it.
# Usage: ReadmeInstall.sh <release build folder> <scratch folder>; exit 77 (skipped) when a tool
# of the X part is missing.
set -euo pipefail
build=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ShellHelpers.sh"
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake -DBUILD="$build" -DPREFIX="$prefix" -P "$here/CheckInstall.cmake"

for tool in Xvfb xdotool xdg-open xdg-mime; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

# A new user's session: nothing of the developer's desktop, the installed entry in the user's
# own data folder, as an install into ~/.local puts it.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION \
    KDE_SESSION_VERSION BROWSER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM \
    QT_QPA_PLATFORMTHEME
export HOME=$scratch/home
export XDG_DATA_HOME=$prefix/share
export XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_DIRS=/usr/local/share:/usr/share
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Xvfb picks a free display and writes its number on the pipe: parallel runs never collide.
exec 3< <(exec setsid Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
remember_group $!
read -r -t 30 -u 3 number
export DISPLAY=:$number

xdg-mime default tavelin.desktop text/plain
default=$(xdg-mime query default text/plain)
[[ $default == tavelin.desktop ]] ||
    fail "xdg-mime gives '$default' as the default for text/plain, not tavelin.desktop"

file=$scratch/notes.txt
printf 'hello\n' >"$file"
setsid xdg-open "$file" &
opener=$!
remember_group $opener
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavelin 1\.0$' | head -n 1) ||
    fail "xdg-open started no editor window"
xdotool windowfocus --sync "$window"
xdotool type --delay 20 '!'
xdotool key --delay 20 ctrl+s
# Ctrl+S writes at once only into a file the window holds; an untitled one asks for a name.
saved() { [[ $(head -c 6 "$file") == '!hello' ]]; }
wait_for saved || fail "the editor did not save into $file, which holds: $(cat -A "$file")"
# xdg-open waits for the editor it started; the trap ends both.
kill -0 "$opener" 2>/dev/null || fail "xdg-open did not keep the editor running"
