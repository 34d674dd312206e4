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
cp "$source/data/demo/kelu.par" "$source/data/demo/kelu.adm" "$source/data/demo/demo.kod" \
   "$source/data/demo/demo.pkt" "$work/"
sed "s|@SHOT@|$shot|" "$source/kuz/window/tests/data/draw.script" > "$work/draw.script"
KUZ_SCRIPT="$work/draw.script" timeout 300 "$source/scripts/xvfb-run.sh" -a -s "-screen 0 1280x1024x24" \
    env -u QT_QPA_PLATFORM "$kuz" "$work" demo.pkt
python3 - "$work/demo.pkt" "$expected" <<'PY'
import re, sys
saved, expected = (open(p, 'rb').read() for p in sys.argv[1:3])
mask = lambda b: re.sub(rb'(Katalog oprettet: )[0-9.]+, ?[0-9]+:[0-9]+', rb'\1<dato>', b, count=1)
if mask(saved) != mask(expected):
    for i, (a, b) in enumerate(zip(mask(saved).split(b'\r\n'), mask(expected).split(b'\r\n'))):
        if a != b:
            print(f'linje {i + 1}:\n  gemt:     {a!r}\n  forventet: {b!r}')
            break
    sys.exit('Det gemte katalog afviger fra det forventede')
print('Det gemte katalog er som forventet')
PY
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
