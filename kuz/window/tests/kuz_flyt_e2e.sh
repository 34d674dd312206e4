#!/usr/bin/env bash
# End to end under Xvfb: kuz opens a copy of the demo project, the script zooms, selects
# every point and text, moves them with "Flyt" and saves; the saved catalogue must equal
# the expected one byte for byte but for the date and time of its first header line.
#
# A fifth argument names another script of tests/data with the same result.
#
#   kuz_flyt_e2e.sh KUZ SOURCE_DIR EXPECTED SCREENSHOT [SCRIPT]
set -euo pipefail
kuz="$1" source="$2" expected="$3" shot="$4" script="${5:-flyt.script}"
work="$(mktemp -d "${TMPDIR:-/tmp}/kuz-e2e-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$source/data/demo/kelu.par" "$source/data/demo/kelu.adm" "$source/data/demo/demo.kod" \
   "$source/data/demo/demo.pkt" "$work/"
sed "s|@SHOT@|$shot|" "$source/kuz/window/tests/data/$script" > "$work/$script"
KUZ_SCRIPT="$work/$script" "$source/scripts/xvfb-run.sh" -a -s "-screen 0 1280x1024x24" \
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
# Independently of the expected file: every point and text of the source moved exactly
# 10 m west and 20 m south (records 6 and 10 and 12: north, then east).
python3 - "$source/data/demo/demo.pkt" "$work/demo.pkt" <<'PY'
import sys
def positions(path):
    out = []
    for line in open(path, 'rb').read().decode('cp1252').split('\r\n'):
        words = line.split()
        if words[:1] == ['6']:
            out.append((words[1], float(words[3]), float(words[4])))
        elif words[:1] in (['10'], ['12']):
            out.append((words[1], float(words[2]), float(words[3])))
    return out
before, after = positions(sys.argv[1]), positions(sys.argv[2])
assert len(before) == len(after) and before, 'antallet af punkter og tekster er ændret'
for (n, north, east), (m, north2, east2) in zip(before, after):
    assert n == m, (n, m)
    assert abs(north2 - north + 20) < 1e-9 and abs(east2 - east + 10) < 1e-9, (n, north2 - north, east2 - east)
print(f'{len(before)} punkter og tekster flyttet 10 m mod vest og 20 m mod syd')
PY
echo "Skærmbillede: $shot"
