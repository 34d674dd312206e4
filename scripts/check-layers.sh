#!/usr/bin/env bash
# Fails on an #include that runs against the layers of the house plan (ARCHITECTURE.md §3):
#   platform <- base <- kuz and the other desktop programs; complib <- computation libraries;
#   no Qt in a core folder; the drawing layer uses QtGui, never QtWidgets.
# Usage: scripts/check-layers.sh [SOURCE_DIR]   (default: the checkout this script is in)
# Prints "file:line: #include <...>: rule" for each offending include and exits 1; exits 0
# when every include keeps to its layer.
#
# What each folder may include (a folder's own files always; the standard library and the
# system headers everywhere; the field's libraries are left to the link graph):
#   platform/ (its core files)  platform's core only, no Qt. The core is the standard-C++
#                               codec, paths, files and UI port every module may link.
#   platform/process/           platform's core; QtCore only in the QProcess runner
#                               (qprocess_runner.*), which only the programs link.
#   platform/qt/                platform; Qt.
#   complib/                    platform's core (not its UI port) and host/zovdll.h, the
#                               message functions the computation side imports; no Qt.
#   zovprog/ zovnet/ zovconv/ cadconv/ catutil/
#                               complib and what complib may include; no other
#                               computation library, no desktop code, no Qt.
#   host/                       platform's core (not its UI port); no Qt.
#   base/core/                  platform's core and platform/process; no Qt.
#   base/tools/                 base/core, platform's core and platform/process; no Qt.
#   base/ui/                    base, platform; Qt. Never kuz.
#   kuz/model/                  base/core, platform's core and platform/process; not its
#                               own render/ nor any Qt.
#   kuz/model/render/           kuz/model and what it may include; QtCore and QtGui only.
#   kuz/construct/              the construction core: kuz/model and what it may include;
#                               no Qt (its dialogs go into kuz/construct/ui/, a kuz folder).
#   kuz/window/                 the editor's frame: kuz, base, platform; Qt only in the main
#                               window's files (the form, the map widget, the magnifier, the
#                               script player, the clipboard keys, main.cpp). It includes a
#                               command family only where it registers the families
#                               (families.cpp) and where the main form installs their Qt
#                               ports (kuz_main_form*.cpp).
#   kuz/commands/<family>/      one command family: the frame, the subsystems, base, platform,
#                               its own folder and what another family offers to all (never a
#                               `*_internal.h` of another family). Its command files (all but
#                               `*_qt.*`) hold no Qt and include nothing of the Qt side
#                               (`*_qt.h`, the frame's Qt files, a `ui/` folder, model/render).
#   kuz/ (other folders)        kuz, base, platform; Qt. No subsystem includes the frame
#                               (kuz/window) or a command family (kuz/commands).
#   catedit/ viewer3d/ transform/ terminal/ companions/
#                               their own folder, base, platform; Qt. Never kuz.
#                               transform/ also catedit/, whose text editor window
#                               zovkms shows its catalogues in.
#   tests/ bench/ (top level)   cross-module tests and shared benchmark helpers: any module;
#                               tests/support/ no Qt, as core tests include it.
# The desktop side reaches the computation side only through its exports: no desktop folder
# includes complib, a computation library or the host.
# Any folder named `core` holds no Qt, whatever its parent allows (its tests as below).
# A module's tests/ and bench/ folders follow their module loosely: they may include what
# the module may include, plus tests/support/, the shared benchmark helpers in bench/, the
# host (which drives the computation libraries), GoogleTest and Google Benchmark (system
# headers anyway), and QtCore and Qt Test (a core test may drive its code under a Qt event
# loop or locale); QtGui and QtWidgets only where the module may use them.
#
# A quoted include is looked up beside the including file first, then at the top of the
# tree, as the compiler does, so "../ui/x.h" counts as base/ui. Which Qt module a header
# such as <QImage> belongs to comes from the installed Qt headers; without them only the
# <QtModule/...> spelling can be placed.
set -euo pipefail
top="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
exec python3 - "$top" <<'PYTHON'
import os
import re
import subprocess
import sys

top = os.path.abspath(sys.argv[1])
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inc", ".ipp")
COMPUTATION = ("zovprog", "zovnet", "zovconv", "cadconv", "catutil")
OTHER_PROGRAMS = ("catedit", "viewer3d", "transform", "terminal", "companions")
MODULES = ("platform", "base", "kuz", "complib", "host", "tests", "bench", "data") + \
    COMPUTATION + OTHER_PROGRAMS


def source_files():
    """Every tracked or new (not ignored) source file; without git, a walk that skips build
    trees."""
    try:
        out = subprocess.run(
            ["git", "-C", top, "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
            check=True, capture_output=True).stdout.decode()
        files = [f for f in out.split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for root, dirs, names in os.walk(top):
            dirs[:] = [d for d in dirs if not d.startswith(".")
                       and not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))]
            files += [os.path.relpath(os.path.join(root, n), top) for n in names]
    return sorted(f for f in files if f.endswith(SOURCE_SUFFIXES) and "/" in f
                  and os.path.isfile(os.path.join(top, f)))


def qt_header_dirs():
    for tool in ("qtpaths6", "qmake6", "qtpaths", "qmake"):
        try:
            out = subprocess.run([tool, "-query", "QT_INSTALL_HEADERS"], capture_output=True,
                                 text=True, timeout=20).stdout.strip()
        except (OSError, subprocess.SubprocessError):
            continue
        if out and os.path.isdir(os.path.join(out, "QtCore")):
            return out
    for candidate in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/aarch64-linux-gnu/qt6",
                      "/usr/include/qt6"):
        if os.path.isdir(os.path.join(candidate, "QtCore")):
            return candidate
    return None


QT_DIR = qt_header_dirs()
_qt_module_cache = {}


def qt_module(name):
    """The Qt module of a Qt include ("QtGui" for <QImage>), or None when unknown."""
    first = name.split("/")[0]
    if re.fullmatch(r"Qt[A-Z]\w*", first):
        return first  # <QtGui/QImage>, <QtWidgets>
    if name in _qt_module_cache:
        return _qt_module_cache[name]
    found = None
    if QT_DIR:
        for module in sorted(os.listdir(QT_DIR)):
            if os.path.isfile(os.path.join(QT_DIR, module, name)):
                found = module
                break
    _qt_module_cache[name] = found
    return found


def is_qt(name):
    return re.match(r"Q[A-Za-z]", name) is not None


# What an included tree path is, as the rules speak of it.
def area(path):
    parts = path.split("/")
    if parts[0] == "platform":
        if len(parts) == 2:
            if parts[1] in ("ui_port.h", "fake_ui_port.h"):
                return "platform-uiport"
            return "platform-core"
        return "platform/" + parts[1] if parts[1] in ("qt", "process") else "platform-core"
    if parts[0] == "host" and path == "host/zovdll.h":
        return "host-messages"
    if parts[0] == "tests" and len(parts) > 1 and parts[1] == "support":
        return "tests/support"
    if parts[0] == "base" and len(parts) > 2:
        return "base/" + parts[1]
    if parts[0] == "kuz" and len(parts) > 2 and parts[1] == "model":
        return "kuz/model/render" if len(parts) > 3 and parts[2] == "render" else "kuz/model"
    if parts[0] == "kuz" and len(parts) > 2 and parts[1] == "construct":
        return "kuz" if len(parts) > 3 and parts[2] == "ui" else "kuz/construct"
    return parts[0]


PLATFORM_CORE = {"platform-core", "platform-uiport"}
CORE_DESKTOP = PLATFORM_CORE | {"platform/process"}
COMPUTATION_BASE = {"platform-core", "host-messages", "complib"}
DESKTOP_BASE = CORE_DESKTOP | {"platform/qt", "base/core", "base/ui", "base/tools"}
KUZ = DESKTOP_BASE | {"kuz", "kuz/model", "kuz/model/render", "kuz/construct"}

# folder prefix -> (allowed areas, Qt modules allowed (None: any), rule text)
RULES = [
    ("platform/qt/", PLATFORM_CORE | {"platform/process", "platform/qt"}, None,
     "platform includes nothing of base, kuz or the programs"),
    ("platform/process/", PLATFORM_CORE | {"platform/process"}, set(),
     "platform/process is standard C++ and the POSIX loader; QtCore only in its QProcess runner"),
    ("platform/", PLATFORM_CORE, set(),
     "platform's core is standard C++ only and includes nothing above it"),
    ("complib/", COMPUTATION_BASE, set(),
     "complib includes nothing of the desktop side (base, kuz, platform's UI port, Qt); "
     "messages go through host/zovdll.h"),
    ("host/", {"platform-core", "host", "host-messages"}, set(),
     "the host includes only its own files and platform's core (not its UI port)"),
    ("base/core/", CORE_DESKTOP | {"base/core"}, set(),
     "base/core is the desktop core: platform and base/core, no Qt, never base/ui or kuz"),
    ("base/tools/", CORE_DESKTOP | {"base/core", "base/tools"}, set(),
     "base/tools builds on base/core: no Qt, never base/ui or kuz"),
    ("base/", DESKTOP_BASE, None,
     "base never includes kuz, the programs or the computation side"),
    ("kuz/model/render/", CORE_DESKTOP | {"base/core", "kuz/model", "kuz/model/render"},
     {"QtCore", "QtGui"},
     "the drawing layer kuz/model/render uses QtGui, never QtWidgets"),
    ("kuz/model/", CORE_DESKTOP | {"base/core", "kuz/model"}, set(),
     "kuz/model is the desktop core: no Qt, nor its render/ folder, nor base/ui"),
    ("kuz/construct/ui/", KUZ, None,
     "kuz includes platform, base and kuz, never the computation side"),
    ("kuz/construct/", CORE_DESKTOP | {"base/core", "kuz/model", "kuz/construct"}, set(),
     "kuz/construct is the construction core: no Qt, nor the drawing layer, nor base/ui"),
    ("kuz/", KUZ, None,
     "kuz includes platform, base and kuz, never the computation side"),
]
for module in COMPUTATION:
    RULES.append((module + "/", COMPUTATION_BASE | {module}, set(),
                  module + " includes only complib, its own files and platform's core; "
                  "no other computation library, no desktop code, no Qt"))
# zovkms shows its input and output catalogues in the catalogue text editor's window.
RULES.append(("transform/", DESKTOP_BASE | {"transform", "catedit"}, None,
              "transform builds on platform, base and catedit's window; it never includes kuz"))
for module in OTHER_PROGRAMS:
    RULES.append((module + "/", DESKTOP_BASE | {module}, None,
                  module + " builds on platform and base; it never includes kuz"))
RULES.append(("tests/support/", None, set(), "tests/support is shared by core tests: no Qt"))
RULES.append(("tests/", None, None, ""))
RULES.append(("bench/", None, None, ""))
RULES.append(("data/", None, None, ""))

TEST_EXTRA = {"tests/support", "bench", "host", "host-messages"}
TEST_QT_EXTRA = {"QtCore", "QtTest"}


QPROCESS_RUNNER = ("platform/process/qprocess_runner.h", "platform/process/qprocess_runner.cpp")


def rule_for(path):
    """(folder prefix, allowed areas, allowed Qt modules, rule text); None: no rule."""
    for prefix, allowed, qt, text in RULES:
        if path.startswith(prefix):
            if path in QPROCESS_RUNNER:
                qt = {"QtCore"}
            return prefix, allowed, qt, text
    return None


def in_test_folder(path):
    return any(part in ("tests", "bench") for part in path.split("/")[1:-1])


def core_folder(path):
    return "core" in path.split("/")[:-1]


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def includes(path):
    """(line number, delimiter, name) of each #include outside block comments."""
    with open(os.path.join(top, path), encoding="utf-8", errors="replace") as f:
        in_comment = False
        for number, line in enumerate(f, 1):
            if in_comment:
                end = line.find("*/")
                if end < 0:
                    continue
                line = line[end + 2:]
                in_comment = False
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)
            # Strings first, so that a "*.tif" pattern opens no comment.
            code = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
            stripped = re.sub(r"/\*.*?\*/", "", code).split("//")[0]
            if "/*" in stripped:
                in_comment = True


def resolve(path, delimiter, name):
    """The included file's path in the tree, or None for a header from outside it."""
    if delimiter == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if not beside.startswith("..") and os.path.isfile(os.path.join(top, beside)):
            return beside
    rooted = os.path.normpath(name)
    if rooted.split("/")[0] in MODULES and not rooted.startswith(".."):
        return rooted
    return None


def check(path):
    rule = rule_for(path)
    if rule is None:
        return [(1, "", "no layer for this folder: give it one in scripts/check-layers.sh")]
    prefix, allowed, qt_allowed, text = rule
    test = in_test_folder(path)
    if qt_allowed is not None and test:
        qt_allowed = qt_allowed | TEST_QT_EXTRA
    if core_folder(path) and not test:
        qt_allowed = set()
    problems = []
    for number, delimiter, name in includes(path):
        shown = "#include " + (delimiter + name + (">" if delimiter == "<" else '"'))
        target = resolve(path, delimiter, name)
        if target is not None:
            if allowed is None:
                continue
            what = area(target)
            if what in allowed or (test and what in TEST_EXTRA):
                continue
            problems.append((number, shown, text))
        elif is_qt(name):
            if qt_allowed is None:
                continue
            module = qt_module(name)
            if module in qt_allowed:
                continue
            if module is None and QT_DIR is None and qt_allowed:
                continue  # cannot tell which Qt module; the link graph decides
            if not qt_allowed:
                where = "a core folder" if core_folder(path) else prefix
                why = "no Qt in " + where
            else:
                where = prefix + (" tests" if test else "")
                why = where + " may use only " + ", ".join(sorted(qt_allowed)) + " of Qt"
            problems.append((number, shown, why + (": " + text if text else "")))
    return problems


# The editor's house: the frame (kuz/window), the command families (kuz/commands/<family>)
# and the subsystems they drive (kuz/README.md).
FRAME_QT_FILES = ("kuz_main_form.h", "kuz_main_form.cpp", "kuz_main_form_menus.cpp",
                  "map_widget.h", "map_widget.cpp", "magnifier_window.h",
                  "magnifier_window.cpp", "script_player.h", "script_player.cpp",
                  "clipboard_keys_qt.h", "clipboard_keys_qt.cpp", "main.cpp")
FRAME_FAMILY_USERS = ("kuz/window/families.cpp", "kuz/window/kuz_main_form.cpp",
                      "kuz/window/kuz_main_form_menus.cpp")


def family_of(path):
    parts = path.split("/")
    if len(parts) > 3 and parts[0] == "kuz" and parts[1] == "commands":
        return parts[2]
    return None


def frame_file(path):
    return path.startswith("kuz/window/") and path.count("/") == 2


def qt_side(path):
    """A file of the editor's Qt side: a Qt port, the frame's window files, a ui/ folder or
    the drawing layer."""
    parts = path.split("/")
    name = parts[-1]
    if name.endswith(("_qt.h", "_qt.cpp")):
        return True
    if frame_file(path) and name in FRAME_QT_FILES:
        return True
    return parts[0] == "kuz" and ("ui" in parts[1:-1] or path.startswith("kuz/model/render/"))


def house_problems(path):
    """(line, shown include, rule) for the includes of the editor's house rules."""
    if not path.startswith("kuz/") or in_test_folder(path):
        return []
    family = family_of(path)
    frame = frame_file(path)
    command_side = (family is not None or frame) and not qt_side(path)
    problems = []
    for number, delimiter, name in includes(path):
        shown = "#include " + (delimiter + name + (">" if delimiter == "<" else '"'))
        target = resolve(path, delimiter, name)
        if target is None:
            if command_side and is_qt(name):
                problems.append((number, shown, "no Qt in the editor's commands and frame core "
                                 "(its Qt goes into a *_qt file)"))
            continue
        target_family = family_of(target)
        if family is not None:
            if (target_family is not None and target_family != family
                    and target.endswith("_internal.h")):
                problems.append((number, shown, "a command family never includes another "
                                 "family's internals (*_internal.h)"))
        elif frame:
            if target_family is not None and path not in FRAME_FAMILY_USERS:
                problems.append((number, shown, "the frame includes a command family only "
                                 "in families.cpp and the main form (kuz_main_form*.cpp)"))
        elif target.startswith(("kuz/window/", "kuz/commands/")):
            problems.append((number, shown, "a subsystem of the editor never includes the "
                             "frame (kuz/window) or a command family (kuz/commands)"))
        if command_side and (qt_side(target) or is_qt(os.path.basename(target))):
            problems.append((number, shown, "the editor's commands and frame core include "
                             "nothing of the Qt side (*_qt.h, the form, ui/, model/render)"))
    return problems


failures = 0
for path in source_files():
    for number, shown, why in house_problems(path):
        print(f"{path}:{number}: {shown}: {why}")
        failures += 1
for path in source_files():
    for number, shown, why in check(path):
        print(f"{path}:{number}: {shown}: {why}" if shown else f"{path}: {why}")
        failures += 1
if QT_DIR is None:
    print("check-layers: Qt headers not found; only <QtModule/...> includes are placed by module",
          file=sys.stderr)
if failures:
    print("check-layers: an include runs against the layers (ARCHITECTURE.md §3)",
          file=sys.stderr)
    sys.exit(1)
PYTHON
