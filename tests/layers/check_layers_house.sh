#!/usr/bin/env bash
# The editor's house rules of scripts/check-layers.sh, case by case: each case is one
# include in a small tree; the check must reject a forbidden include, naming its file, line
# and rule, and fail, and must let an allowed one pass.
# Usage: check_layers_house.sh SOURCE_DIR
set -euo pipefail
checker="$1/scripts/check-layers.sh"
failed=0

# file | include | expected: "ok" or a part of the rule the check prints
cases=(
    'kuz/commands/a/a_commands.cpp|"kuz/commands/b/b_internal.h"|internals'
    'kuz/commands/a/a_commands.cpp|"kuz/commands/a/a_internal.h"|ok'
    'kuz/commands/a/a_commands.cpp|"kuz/commands/b/b_commands.h"|ok'
    'kuz/commands/a/a_commands.cpp|"kuz/window/editor.h"|ok'
    'kuz/commands/a/a_commands.cpp|"kuz/construct/circles.h"|ok'
    'kuz/commands/a/a_commands.cpp|<QWidget>|no Qt in the editor'
    'kuz/commands/a/a_commands.cpp|<QString>|no Qt in the editor'
    'kuz/commands/a/a_commands.cpp|"kuz/commands/b/b_ports_qt.h"|nothing of the Qt side'
    'kuz/commands/a/a_commands.cpp|"kuz/window/map_widget.h"|nothing of the Qt side'
    'kuz/commands/a/a_commands.cpp|"kuz/construct/ui/new_point_dialog.h"|nothing of the Qt side'
    'kuz/commands/a/a_commands.cpp|"kuz/model/render/map_redraw.h"|nothing of the Qt side'
    'kuz/commands/a/a_ports_qt.cpp|<QWidget>|ok'
    'kuz/commands/a/a_ports_qt.cpp|"kuz/window/kuz_main_form.h"|ok'
    'kuz/commands/a/a_ports_qt.cpp|"kuz/commands/b/b_ports_qt.h"|ok'
    'kuz/commands/a/a_ports_qt.cpp|"kuz/commands/b/b_internal.h"|internals'
    'kuz/commands/a/tests/test_a.cpp|"kuz/commands/b/b_internal.h"|ok'
    'kuz/window/editor.cpp|"kuz/commands/b/b_commands.h"|the frame includes a command family only'
    'kuz/window/editor.cpp|<QString>|no Qt in the editor'
    'kuz/window/map_widget.cpp|"kuz/commands/b/b_commands.h"|the frame includes a command family only'
    'kuz/window/families.cpp|"kuz/commands/b/b_commands.h"|ok'
    'kuz/window/kuz_main_form.cpp|"kuz/commands/b/b_ports_qt.h"|ok'
    'kuz/window/map_widget.cpp|<QWidget>|ok'
    'kuz/construct/c.cpp|"kuz/commands/b/b_commands.h"|never includes the frame'
    'kuz/exchange/ui/d.cpp|"kuz/window/editor.h"|never includes the frame'
    'kuz/maps/m.cpp|"kuz/window/editor.h"|never includes the frame'
)

# One tree for every case (one run of the check): each case is one line of its file.
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
for header in kuz/commands/a/a_internal.h kuz/commands/b/b_internal.h \
    kuz/commands/b/b_commands.h kuz/commands/b/b_ports_qt.h kuz/window/editor.h \
    kuz/window/map_widget.h kuz/window/kuz_main_form.h kuz/construct/circles.h \
    kuz/construct/ui/new_point_dialog.h kuz/model/render/map_redraw.h; do
    mkdir -p "$tree/$(dirname "$header")"
    echo '#pragma once' >"$tree/$header"
done
lines=()
for entry in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$entry"
    mkdir -p "$tree/$(dirname "$file")"
    echo "#include $include" >>"$tree/$file"
    lines+=("$(wc -l <"$tree/$file")")
done
# A tree of its own, so that the check lists its files and no others.
git -C "$tree" init -q
set +e
out="$("$checker" "$tree" 2>&1)"
status=$?
set -e

rejected=0
for i in "${!cases[@]}"; do
    IFS='|' read -r file include expected <<<"${cases[$i]}"
    where="$file:${lines[$i]}: #include $include: "
    found="$(grep -F "$where" <<<"$out" || true)"
    if [ "$expected" = ok ]; then
        if [ -n "$found" ]; then
            echo "FEJL: $file med #include $include blev afvist: $found"
            failed=1
        fi
    else
        rejected=1
        if [ -z "$found" ] || ! grep -qF "$expected" <<<"$found"; then
            echo "FEJL: $file med #include $include skulle afvises ($expected): $found"
            failed=1
        fi
    fi
done
# A rejected include fails the check as a whole.
if [ $rejected -eq 1 ] && [ $status -eq 0 ]; then
    echo "FEJL: kontrollen sluttede med 0 trods afviste includes"
    failed=1
fi
[ $failed -eq 0 ] && echo "alle ${#cases[@]} tilfælde som ventet"
exit $failed
