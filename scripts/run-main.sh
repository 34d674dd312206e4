#!/usr/bin/env bash
# The main job: installs what is missing, builds the suite and runs it on the demo
# project in data/demo/. Until the graphic editor's window exists, the job reads the
# demo catalogue with the record parsers (zovkatinfo), reports what it holds, runs the
# catalogue utilities on a copy of the project through zovhost, and draws the map of
# the larger demo catalogue with the editor's drawing code into build/demo-kort.png.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build"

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
