#!/usr/bin/env bash
# Checks that sources compile on their own, as a plain cmake build compiles them: the
# scripts' unity batches include each source after others, so an include a source lacks
# is hidden there by one an earlier source of its batch made. Each source is checked
# with its batch's own command (-fsyntax-only, warnings off), in the build folders given.
#
# By default only what the branch changed is checked: the sources that differ from the
# point where it left main (on main itself: from its last commit's first parent), the
# uncommitted and new ones, and for a changed header: the header alone when it only
# gained lines (what it gained then needs nothing of its includers), else every source
# that includes it, directly or not (it may have taken away what one of them relied on).
# --all checks every source of the batches (half an hour on 3 cores: a periodic check).
#
# Usage: scripts/check-units.sh [--all] [--base REV] BUILD_DIR...
#   A source is checked in the first folder that built its batch; one no folder built
#   (a target left out of the build) is not checked.
# ZOV_JOBS sets the number of checks run at once (default: every core).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$top" "$@" <<'PYTHON'
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

top = sys.argv[1]
args = sys.argv[2:]
everything = False
base = None
folders = []
while args:
    a = args.pop(0)
    if a == "--all":
        everything = True
    elif a == "--base" and args:
        base = args.pop(0)
    elif a.startswith("-"):
        sys.exit(f"Ukendt tilvalg: {a}")
    else:
        folders.append(os.path.abspath(a))
if not folders:
    sys.exit("Brug: scripts/check-units.sh [--all] [--base REV] BYGGEMAPPE...")


def git(*words):
    return subprocess.run(["git", "-C", top, *words], capture_output=True, text=True)


def changed_files():
    """The files the branch changed, relative to the top, and those of them that lost a
    line; None outside a checkout."""
    if git("rev-parse", "--is-inside-work-tree").returncode != 0:
        return None
    rev = base
    if rev is None:
        head = git("rev-parse", "HEAD").stdout.strip()
        main = git("rev-parse", "--verify", "-q", "main").stdout.strip()
        if main and main != head:
            rev = git("merge-base", "HEAD", "main").stdout.strip() or None
        if rev is None:
            rev = git("rev-parse", "--verify", "-q", "HEAD^").stdout.strip() or None
    names, lost = set(), set()
    if rev:
        diff = git("diff", "--name-only", "-z", rev)
        names.update(n for n in diff.stdout.split("\0") if n)
        # The files with a line taken away or changed (numstat: added, removed, name).
        counts = git("diff", "--numstat", "-z", "--no-renames", rev)
        for entry in counts.stdout.split("\0"):
            fields = entry.split("\t")
            if len(fields) == 3 and fields[1] not in ("0", "-"):
                lost.add(fields[2])
            elif len(fields) == 3 and fields[1] == "-":
                lost.add(fields[2])  # a binary change: taken as a loss
    new = git("ls-files", "--others", "--exclude-standard", "-z")
    names.update(n for n in new.stdout.split("\0") if n)
    return names, lost


def project_files():
    listed = git("ls-files", "--cached", "--others", "--exclude-standard", "-z", "--",
                 "*.cpp", "*.h")
    return [n for n in listed.stdout.split("\0") if n and os.path.isfile(os.path.join(top, n))]


include_line = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def includers_of(headers, files):
    """The sources that include one of `headers`, directly or through other headers."""
    known = set(files)
    included_by = {}
    for f in files:
        with open(os.path.join(top, f), encoding="utf-8", errors="replace") as text:
            for name in include_line.findall(text.read()):
                beside = os.path.normpath(os.path.join(os.path.dirname(f), name))
                target = name if name in known else beside if beside in known else None
                if target:
                    included_by.setdefault(target, set()).add(f)
    seen, todo = set(), list(headers)
    while todo:
        h = todo.pop()
        for f in included_by.get(h, ()):
            if f not in seen:
                seen.add(f)
                todo.append(f)
    return {f for f in seen if f.endswith(".cpp")}


def batch_commands():
    """Each source of a unity batch with the batch's command and folder, from the first
    build folder that built the batch."""
    found = {}
    for folder in folders:
        path = os.path.join(folder, "compile_commands.json")
        if not os.path.isfile(path):
            sys.exit(f"{path} findes ikke (byg først med scripts/build.sh)")
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
        for e in entries:
            unity = e["file"]
            if not re.search(r"/Unity/unity_\d+_cxx\.cxx$", unity):
                continue
            words = shlex.split(e["command"])
            output = words[words.index("-o") + 1] if "-o" in words else ""
            if not os.path.isfile(os.path.join(e["directory"], output)):
                continue  # a batch this build left out
            with open(unity, encoding="utf-8", errors="replace") as f:
                sources = re.findall(r'^#include "(.+)"$', f.read(), re.M)
            for src in sources:
                rel = os.path.relpath(src, top)
                found.setdefault(rel, (words, e["directory"], unity))
    return found


def alone(words, source, header=False):
    """The batch's command for one of its sources (or a header it includes): syntax
    only, warnings off."""
    out, skip = [], False
    for w in words:
        if skip:
            skip = False
            continue
        if w in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if w in ("-MD", "-MMD") or w.startswith("-Werror"):
            continue
        out.append(w)
    language = ["-x", "c++"] if header else []
    return out + ["-fsyntax-only", "-w", *language, os.path.join(top, source)]


jobs = int(os.environ.get("ZOV_JOBS") or os.cpu_count() or 1)
batches = batch_commands()
files = project_files()
if everything:
    wanted = set(batches)
else:
    changed = changed_files()
    if changed is None:
        print("Enkeltfiler: ingen git-arbejdskopi; intet at sammenligne med (brug --all)")
        sys.exit(0)
    changed, lost = changed
    wanted = {f for f in changed if f.endswith(".cpp")}
    headers = {f for f in changed if f.endswith(".h") and f in files}
    wanted |= includers_of(headers & lost, files)
    gained = headers - lost
checked = sorted(f for f in wanted if f in batches)


def check(source):
    words, directory, unity = batches[source]
    r = subprocess.run(alone(words, source), cwd=directory, capture_output=True, text=True)
    return source, r.returncode, r.stderr


def check_header(header):
    """A header that only gained lines, alone, with the command of a source that
    includes it; when it does not compile alone (one that relies on its includers'
    includes, as before), the sources that include it instead."""
    users = sorted(f for f in includers_of({header}, files) if f in batches)
    if not users:
        return []
    words, directory, unity = batches[users[0]]
    r = subprocess.run(alone(words, header, header=True), cwd=directory,
                       capture_output=True, text=True)
    return [] if r.returncode == 0 else [u for u in users if u not in checked]


if not everything:
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for users in pool.map(check_header, sorted(gained)):
            checked = sorted(set(checked) | set(users))


failed = []
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, status, errors in pool.map(check, checked):
        if status != 0:
            failed.append(source)
            lines = [l for l in errors.splitlines() if l.strip()]
            print(f"oversættes ikke alene: {source}", file=sys.stderr)
            print("\n".join("    " + l for l in lines[:12]), file=sys.stderr)
if failed:
    print(f"{len(failed)} af {len(checked)} kildefiler oversættes ikke alene "
          "(et include, som en tidligere fil i samme samlefil gav)", file=sys.stderr)
    sys.exit(1)
print(f"Enkeltfiler: {len(checked)} kildefiler oversættes alene")
PYTHON
