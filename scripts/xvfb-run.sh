#!/bin/sh
# Runs a program on a virtual X display of its own, with xvfb-run's options (-a, -s ARGS).
# The server picks a free display number itself (-displayfd) and says when it is ready, so
# window tests started together never race for one number or for one cookie file, as they
# do with xvfb-run -a under load. Local clients need no cookie on a server without -auth.
set -u
server_args="-screen 0 1280x1024x24"
while [ $# -gt 0 ]; do
    case "$1" in
    -a) shift ;;
    -s) server_args="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [-a] [-s server-args] program [args]" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/zov-xvfb.XXXXXX") || exit 1
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$dir/display" 2>"$dir/log" &
server=$!
stop() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap 'stop; exit 130' INT TERM

# The number arrives once the server accepts clients; a minute is ample even under load.
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null || [ $tries -ge 600 ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/log" >&2
        stop
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done

DISPLAY=":$(cat "$dir/display")"
export DISPLAY
unset XAUTHORITY
"$@"
status=$?
stop
exit $status
