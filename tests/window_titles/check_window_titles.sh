#!/bin/sh
# Each program's windows carry their own titles and nothing after them: Qt adds a display
# name to every title it is given ("ZOV Editor - <file> — ZOV Editor"), so none is set.
# Runs on an X server of its own (scripts/xvfb-run.sh); a title is what xdotool reads from
# the server, as a window manager would show it, and a dialog is opened by keys.
# Usage: check_window_titles.sh <build folder> <source folder>
set -u
build="$1"
source="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/zov-titles.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
project="$work/sag"
mkdir -p "$project" "$work/config"
cp "$source/data/demo/kelu.par" "$source/data/demo/kelu.adm" "$source/data/demo/demo.pkt" "$project/"
# The terminal's table of instruments: one row, the current one.
printf ' 2 Standard 7 E 1 1 1200 N 0 0 GEO J 0 0\r\n' >"$project/kelu2.par"
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

# The program's visible window titled `title`, after up to a minute of waiting; else empty,
# and the titles it does show in the file "seen".
window_titled() {
    pid="$1"
    title="$2"
    tries=0
    while [ $tries -lt 300 ]; do
        seen=""
        for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            name=$(xdotool getwindowname "$window" 2>/dev/null)
            [ "$name" = "$title" ] && { echo "$window"; return; }
            seen="$seen[$name] "
        done
        tries=$((tries + 1))
        sleep 0.2
    done
    echo "$seen" >"$work/seen"
}

failures=0
# check <title of the first window> <keys to it, or -> <title they bring, or -> <program> [arguments...]
check() {
    first="$1"
    keys="$2"
    then="$3"
    shift 3
    (cd "$project" && exec "$build/bin/$@") >"$work/out" 2>&1 &
    pid=$!
    expected="$first"
    window=$(window_titled "$pid" "$first")
    if [ -n "$window" ] && [ "$keys" != "-" ]; then
        expected="$then"
        xdotool windowfocus --sync "$window"
        # shellcheck disable=SC2086 # the keys are words
        xdotool key --delay 300 $keys
        window=$(window_titled "$pid" "$then")
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ -n "$window" ]; then
        echo "ok   $1: $expected"
    else
        echo "FAIL $1: titles $(cat "$work/seen"), expected \"$expected\"" >&2
        cat "$work/out" >&2
        failures=$((failures + 1))
    fi
}

check "ZOV Editor - $project/demo.pkt" - - zoveditor "$project" "$project/demo.pkt"
check "ZOV Editor - $project/demo.pkt" ctrl+f "Søg" zoveditor "$project" "$project/demo.pkt"
# Without a project folder it says how it is started, in a message box of its own name.
check "ZOV Seriel Kommunikation" - - zovterm
# With one, and no serial port here, it asks for a port.
check "Vælg port" - - zovterm "$project"
check "ZOV 3D - Åbn Projektmappe" - - zov3d
[ "$failures" -eq 0 ]
