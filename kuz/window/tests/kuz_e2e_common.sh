# shellcheck shell=bash
# Sourced by the end-to-end scripts: kuz on a copy of the demo project under Xvfb, driven by
# a script of tests/data, and the saved catalogue compared with the expected one byte for
# byte but for the date and time of its first header line.

# kuz_e2e_run KUZ SOURCE_DIR WORK SCRIPT SCREENSHOT: copies the demo project into WORK and
# runs kuz on it with SCRIPT (its @SHOT@ replaced by SCREENSHOT).
kuz_e2e_run() {
    local kuz="$1" source="$2" work="$3" script="$4" shot="$5"
    local f
    for f in kelu.par kelu.adm kuz.par kelu2.par kelu3.par demo.kod demo.pkt; do
        cp "$source/data/demo/$f" "$work/"
    done
    # The screenshot's path as sed's replacement: its \, & and | (the delimiter) escaped,
    # since the build folder may hold any of them.
    local shot_text
    shot_text="$(printf '%s' "$shot" | sed 's/[\\&|]/\\&/g')"
    sed "s|@SHOT@|$shot_text|" "$source/kuz/window/tests/data/$script" > "$work/$script"
    KUZ_SCRIPT="$work/$script" timeout 300 "$source/scripts/xvfb-run.sh" -a \
        -s "-screen 0 1280x1024x24" env -u QT_QPA_PLATFORM "$kuz" "$work" demo.pkt
}

# kuz_e2e_compare SAVED EXPECTED: fails naming the first line that differs.
kuz_e2e_compare() {
    python3 - "$1" "$2" <<'PY'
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
}
