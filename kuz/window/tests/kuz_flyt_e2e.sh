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
source "$source/kuz/window/tests/kuz_e2e_common.sh"
kuz_e2e_run "$kuz" "$source" "$work" "$script" "$shot"
kuz_e2e_compare "$work/demo.pkt" "$expected"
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
