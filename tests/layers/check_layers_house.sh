#!/usr/bin/env bash
# The editor's house rules of scripts/check-layers.sh, case by case: each case is a small
# tree with one including file; the check must fail on a forbidden include, naming it, and
# pass on an allowed one.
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

for entry in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$entry"
    tree="$(mktemp -d)"
    for header in kuz/commands/a/a_internal.h kuz/commands/b/b_internal.h \
        kuz/commands/b/b_commands.h kuz/commands/b/b_ports_qt.h kuz/window/editor.h \
        kuz/window/map_widget.h kuz/window/kuz_main_form.h kuz/construct/circles.h \
        kuz/construct/ui/new_point_dialog.h kuz/model/render/map_redraw.h; do
        mkdir -p "$tree/$(dirname "$header")"
        echo '#pragma once' >"$tree/$header"
    done
    mkdir -p "$tree/$(dirname "$file")"
    echo "#include $include" >"$tree/$file"
    # A tree of its own, so that the check lists its files and no others.
    git -C "$tree" init -q
    set +e
    out="$("$checker" "$tree" 2>&1)"
    status=$?
    set -e
    rm -rf "$tree"
    if [ "$expected" = ok ]; then
        if [ $status -ne 0 ]; then
            echo "FEJL: $file med #include $include blev afvist: $out"
            failed=1
        fi
    elif [ $status -eq 0 ] || ! grep -qF "$file:1: #include $include: " <<<"$out" ||
        ! grep -qF "$expected" <<<"$out"; then
        echo "FEJL: $file med #include $include skulle afvises ($expected): $out"
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "alle ${#cases[@]} tilfælde som ventet"
exit $failed
