#!/usr/bin/env python3
"""Checks that Orlen's seams keep their one shape and that libraries keep their own folders.

A seam is a place where a lower library calls what a higher one fills in. Every seam is defined by
the macros of Runtime/Core/Foundation/Registration/InterfaceSlot.h (or is one of the registries that
enter the seam census themselves), and only the player's composition fills them. The check fails on
  - a hand-written slot or hook: a Set<Name> function, outside the macros, of any return type and
    parameter count, that stores an argument which is an interface pointer (I<Name>*), a
    function-pointer hook or a struct of hooks (the registries' own setters aside);
  - a production call of a test hook's setter (Set<Name>ForTesting): only tests fill test hooks;
  - an install inside a class initialiser or a Create... function: a call of a seam's setter (one the
    macros define, or a registry's) in the body of InitializeClass, of a class registration
    (Register...Classes, RegisterClassCallbacks_...) or of a function named Create...;
  - a library folder inside another library's folder.
Production sources only: tests and fuzz targets set seams for themselves. Runs as part of every
build beside the layer check; exit status 1 with one line per fault.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402  (the library lists are read as the layer check reads them)

ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_SUFFIXES = (".cpp", ".h", ".mm")
# Engine code: the libraries seams run between. The platform stand-ins keep their own hooks.
SOURCE_ROOTS = ("Runtime", "Samples", "Classes")
SLOT_MACROS = "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

INTERFACE_SLOT = re.compile(r"ORLEN_DEFINE_INTERFACE_SLOT\(\s*(\w+)\s*\)")
HOOK_SLOT = re.compile(r"ORLEN_DEFINE_HOOK_SLOT\(\s*[^,]+,\s*(\w+)\s*\)")
# The registries' own setters: loop hooks, collector scan shortcuts and the static modules' entries.
REGISTRY_SETTERS = ("SetPlayerLoopHook", "SetPlayerLoopHooks", "SetCollectorScanShortcut", "SetLibraryModuleRegistration")
# A setter definition: `Type [Class::]SetName(parameters) {`, whatever the type and the parameters.
SETTER = re.compile(r"[\w*&>][ \t]+(?:\w+::)*(Set\w+)\(([^(){};]*)\)\s*(?:const\s*)?(?:noexcept\s*)?\{")
# A parameter: its type, then its name, then perhaps a default.
PARAMETER = re.compile(r"^(.*?)[\s&]*\b(\w+)\s*(?:=.*)?$", re.S)
# A call of a test hook's setter (a declaration or definition has a type before the name).
TEST_SETTER_CALL = re.compile(r"\b(?:\w+::)*(Set\w+ForTesting)\s*\(")
# A test-only function's definition: a test hook's setter may forward to another.
TEST_FUNCTION = re.compile(r"\b\w+ForTesting\([^;{}()]*\)\s*(?:const\s*)?\{")
DECLARED_BEFORE = re.compile(r"(?<![\w:])(?!return\b|else\b)[A-Za-z_][\w:]*(?:<[^<>]*>)?[\s*&]+$")
# The types a seam's setter takes: an interface pointer, a hook, a struct of hooks.
SEAM_TYPE = re.compile(
    r"^(?:const\s+)?(?:\w+::)*(?:I[A-Z]\w*\s*\*"
    r"|\w*(?:Function|Hook|Callback|Factory|Creator|Check|Query|Getter|Drawer|Binder|Updater|Step|Filter|Cloner|Listener|Handler)"
    r"|\w*(?:Hooks|Functions|Routines|Service)\s*&?)$")
# A class initialiser, class registration or Create... function definition (the name, then its
# body's opening brace).
INSTALLER = re.compile(r"\b(?:\w+::)*(InitializeClass|Create\w*|Register\w*Classes|RegisterClassCallbacks_\w+)\(([^;{}()]*)\)\s*(?:const\s*)?\{")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def strip_comments(text):
    """Comments and string contents blanked, lines kept, so that positions still give line numbers."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', blank, text, flags=re.S)


def body_end(text, open_brace):
    depth = 0
    for index in range(open_brace, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return index
    return len(text)


def line_of(text, index):
    return text.count("\n", 0, index) + 1


def production_sources():
    for top in SOURCE_ROOTS:
        for directory, _, names in os.walk(os.path.join(ROOT, top)):
            relative = os.path.relpath(directory, ROOT).replace(os.sep, "/") + "/"
            if re.search(r"/(Tests|Fuzz)/", "/" + relative) or relative.startswith("Runtime/Testing/"):
                continue
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    path = relative + name
                    yield path, strip_comments(read(os.path.join(ROOT, path)))


def library_folders():
    """Every library folder, the engine's, the tools' and the samples', as the layer check reads them."""
    if not os.path.exists(os.path.join(ROOT, "CMakeLists.txt")):
        return []
    check_layers.ROOT = ROOT
    return [folder for folder, _ in check_layers.library_folders()]


def main():
    faults = []
    sources = list(production_sources())

    seam_setters = set(REGISTRY_SETTERS)
    for path, text in sources:
        if path == SLOT_MACROS:
            continue
        seam_setters.update("Set" + name for name in INTERFACE_SLOT.findall(text))
        seam_setters.update("Set" + name for name in HOOK_SLOT.findall(text))
    setter_call = re.compile(r"\b(" + "|".join(sorted(seam_setters)) + r")\s*\(")

    for path, text in sources:
        if path == SLOT_MACROS:
            continue
        for match in SETTER.finditer(text):
            name, parameters = match.groups()
            if name in REGISTRY_SETTERS:
                continue
            body = text[match.end():body_end(text, match.end() - 1)]
            for parameter in parameters.split(","):
                parts = PARAMETER.match(parameter.strip())
                if parts is None or not SEAM_TYPE.match(parts.group(1).strip()):
                    continue
                # A member that keeps the argument is an object's state, not a seam.
                if re.search(r"(?<![\w.>])(?!m_)\w+(?:\[[^\]]*\])?\s*(?:=|\.store\(|\.exchange\()\s*" + re.escape(parts.group(2)) + r"\b", body):
                    faults.append(f"{path}:{line_of(text, match.start(1))}: {name} is a hand-written seam; "
                                  f"define it with the macros of {SLOT_MACROS}")
                    break
        test_bodies = [(m.end(), body_end(text, m.end() - 1)) for m in TEST_FUNCTION.finditer(text)]
        for match in TEST_SETTER_CALL.finditer(text):
            before = text[text.rfind("\n", 0, match.start()) + 1:match.start()]
            if DECLARED_BEFORE.search(before) or any(start <= match.start() < end for start, end in test_bodies):
                continue
            faults.append(f"{path}:{line_of(text, match.start())}: {match.group(1)} called outside tests; "
                          f"a test hook is for tests only, a seam the player fills is a hook with a row")
        for match in INSTALLER.finditer(text):
            end = body_end(text, match.end() - 1)
            for call in setter_call.finditer(text, match.end(), end):
                faults.append(f"{path}:{line_of(text, call.start())}: {match.group(1)} installs a seam "
                              f"({call.group(1)}); the player's composition installs it")

    folders = library_folders()
    for folder in folders:
        for outer in folders:
            if folder != outer and folder.startswith(outer + "/"):
                faults.append(f"{folder}: a library folder inside the folder of another library ({outer})")

    for fault in faults:
        print(f"seam check: {fault}")
    if faults:
        print(f"seam check: {len(faults)} fault(s); the seam mechanism is described in docs/Architecture.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
