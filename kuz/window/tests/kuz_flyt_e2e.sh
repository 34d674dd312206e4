#!/usr/bin/env bash
# End to end under Xvfb: kuz opens a copy of the demo project, the script zooms, selects
# every point and text, moves them with "Flyt" and saves; the saved catalogue must equal
# the expected one byte for byte but for the date and time of its first header line.
#
#   kuz_flyt_e2e.sh KUZ SOURCE_DIR EXPECTED SCREENSHOT
set -euo pipefail
kuz="$1" source="$2" expected="$3" shot="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/kuz-e2e-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$source/data/demo/kelu.par" "$source/data/demo/kelu.adm" "$source/data/demo/demo.kod" \
   "$source/data/demo/demo.pkt" "$work/"
sed "s|@SHOT@|$shot|" "$source/kuz/window/tests/data/flyt.script" > "$work/flyt.script"
KUZ_SCRIPT="$work/flyt.script" xvfb-run -a -s "-screen 0 1280x1024x24" \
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
echo "Skærmbillede: $shot"
