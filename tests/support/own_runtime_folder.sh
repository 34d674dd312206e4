#!/bin/sh
# Runs one test case in a runtime folder of its own process. ctest runs the cases of one
# test program side by side, and the programs' fixed file names in the private temporary
# folder ("ZOV1.PAR" of an export, the clipboard file) were shared between them: one
# case's export removed the other's file.
dir="${XDG_RUNTIME_DIR:?}/p$$"
mkdir -p -m 700 "$dir" || exit 1
XDG_RUNTIME_DIR="$dir"
export XDG_RUNTIME_DIR
"$@"
status=$?
rm -rf "$dir"
exit "$status"
