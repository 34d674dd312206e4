#!/usr/bin/env bash
# End to end under Xvfb: kuz opens a copy of the demo project, the script draws a line
# and an area by mouse ("&Linie", "&Flade", "&Afbryd") and saves; the saved catalogue
# must equal the expected one byte for byte but for the date and time of its first
# header line.
#
#   kuz_draw_e2e.sh KUZ SOURCE_DIR EXPECTED SCREENSHOT
set -euo pipefail
kuz="$1" source="$2" expected="$3" shot="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/kuz-tegn-XXXXXX")"
trap 'rm -rf "$work"' EXIT
source "$source/kuz/window/tests/kuz_e2e_common.sh"
kuz_e2e_run "$kuz" "$source" "$work" draw.script "$shot"
kuz_e2e_compare "$work/demo.pkt" "$expected"
# Independently of the expected file: the source's points are all there unchanged, and
# after them come the clicked vertices (north, east), numbered on from the last point,
# with the geometry digits of a line (1, 9) and of an area closed on its first vertex
# (1, 1, 1, 8).
python3 - "$source/data/demo/demo.pkt" "$work/demo.pkt" <<'PY'
import sys
def points(path):
    out = []
    for line in open(path, 'rb').read().decode('cp1252').split('\r\n'):
        w = line.split()
        if w[:1] == ['6']:
            out.append((w[1], w[2], float(w[3]), float(w[4])))
    return out
before, after = points(sys.argv[1]), points(sys.argv[2])
assert after[:len(before)] == before, 'kildens punkter er ændret'
drawn = after[len(before):]
clicks = [(6223900, 574950), (6223900, 575000),
          (6223895, 575050), (6223895, 575100), (6223910, 575100), (6223895, 575050)]
digits = ['1', '9', '1', '1', '1', '8']
assert len(drawn) == len(clicks), drawn
for i, ((nr, code, n, e), (cn, ce), g) in enumerate(zip(drawn, clicks, digits)):
    assert nr == f'B7.{i + 1}', nr
    assert code.endswith(g), (nr, code, g)
    assert abs(n - cn) < 1e-9 and abs(e - ce) < 1e-9, (nr, n, e)
print(f'{len(drawn)} punkter tegnet med mus som forventet')
PY
echo "Skærmbillede: $shot"
