#!/usr/bin/env bash
# The main job: installs what is missing, builds the suite and runs it on the demo
# project in data/demo/. With a display it opens the graphic editor kuz on the demo
# project and its catalogue (a working copy in build/demo/, so the repository is never
# written). Without one it reads the demo catalogue with the record
# parsers (zovkatinfo), runs the catalogue utilities on a copy of the project through
# zovhost, draws the map of the larger demo catalogue into build/demo-kort.png, and runs
# kuz under Xvfb on a copy of the demo project: zoom, select all, "Flyt", save, and a
# screenshot of the main window in build/kuz-hovedvindue.png.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build"

if [ -n "${DISPLAY:-}" ] && [ -z "${ZOV_MAIN_HEADLESS:-}" ]; then
    # The demo project as the user works on it: a working copy in build/demo/, made once
    # and kept between runs, so that the repository's data/demo/ is never written.
    if [ ! -f "$top/build/demo/kelu.par" ]; then
        mkdir -p "$top/build/demo"
        cp "$top/data/demo/"* "$top/build/demo/"
    fi
    echo
    echo "== kuz build/demo demo.pkt (en arbejdskopi af data/demo)"
    exec "$top/build/bin/kuz" "$top/build/demo" demo.pkt
fi

echo
echo "== zovkatinfo data/demo demo.pkt"
status=0
"$top/build/bin/zovkatinfo" "$top/data/demo" demo.pkt || status=$?
echo
case "$status" in
    0) echo "Hovedjobbet læste demokataloget data/demo/demo.pkt med postlæserne, talte posterne," \
            "fandt punkternes udstrækning og genskrev hver punkt- og tekstlinje uden ændringer." ;;
    3) echo "Hovedjobbet læste demokataloget, men nogle linjer kunne ikke læses eller genskrives (se ovenfor)." ;;
    *) echo "Hovedjobbet kunne ikke læse demokataloget (status $status)." ;;
esac
[ "$status" = 0 ] || exit "$status"

# The catalogue utilities through the host, on a copy of the demo project.
echo
echo "== scripts/demo-job.sh"
"$top/scripts/demo-job.sh" "$top/build"
echo
echo "Hovedjobbet kørte SORT, DIFF, PRINTPKT og NYKODE gennem zovhost på en kopi af demoprojektet" \
     "og viste deres kataloger og lister (se ovenfor)."

# The map as the editor draws it, into the build tree (the repository is never written).
echo
echo "== kuz_render_tool data/demo/demo_stor.pkt build/demo-kort.png --size 2400x2400"
# The project's own settings (kelu.par, kuz.par or the editor's defaults, demo.kod), at a
# size where the map's texts can be read.
QT_QPA_PLATFORM=offscreen "$top/build/bin/kuz_render_tool" "$top/data/demo/demo_stor.pkt" \
    "$top/build/demo-kort.png" --size 2400x2400
echo "Hovedjobbet tegnede kortet over demo_stor.pkt med editorens tegnerutiner og projektets" \
     "indstillinger: build/demo-kort.png (UTM zone 32, nord opad)."

# The editor itself, under Xvfb on a copy of the demo project (the repository is never
# written): the road of "Flyt" as a user would click it, then "Gem".
echo
echo "== kuz under Xvfb: zoom, Vælg alle, Flyt, Gem på en kopi af data/demo"
work="$(mktemp -d "${TMPDIR:-/tmp}/kuz-demo-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The road of the end-to-end test kuz_flyt_e2e, with the user's settings kept out.
# shellcheck source=kuz/window/tests/kuz_e2e_common.sh
source "$top/kuz/window/tests/kuz_e2e_common.sh"
XDG_CONFIG_HOME="$work/config" kuz_e2e_run "$top/build/bin/kuz" "$top" "$work" flyt.script \
    "$top/build/kuz-hovedvindue.png"
echo "Hovedjobbet startede kuz på en kopi af demoprojektet, zoomede ind, valgte alle punkter og" \
     "tekster, flyttede dem 10 m mod vest og 20 m mod syd med \"Flyt\" og gemte kataloget:"
diff <(iconv -f cp1252 -t utf-8 "$top/data/demo/demo.pkt") <(iconv -f cp1252 -t utf-8 "$work/demo.pkt") \
    | sed -n '1,12p' || true
echo "Skærmbillede af hovedvinduet: build/kuz-hovedvindue.png"
