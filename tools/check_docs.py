#!/usr/bin/env python3
"""Checks the parts of the documents that restate the build against the build.

  - Runtime/README.md's layer table has one row per library of the CMake library lists (the test
    helpers under Runtime/Testing aside, which the text after the table names), in their order,
    each with the library's folder, and in "builds on" the libraries its DEPS name directly, less
    those that come through another of them, each by the "layer" of its row. No cell is longer
    than 120 characters.
  - Given the seam census the player prints (`OrlenPlayer -seams`: lines "census <seam> <library>
    <kind>: <rows>"), each subsystem README's "Seams it declares" names every seam of its
    libraries: test hooks on the line "Test hooks (...)", the others on the line "Filled by the
    player's composition (...)", and names no seam the census lacks.

Usage: check_docs.py [root] [--census <file> | --player <program> --bundle <folder>]
Exit status 1 with one line per fault.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import check_layers  # noqa: E402  (the library lists and DEPS are read as the layer check reads them)

TABLE_README = "Runtime/README.md"
TESTING_FOLDER = "Runtime/Testing/"
MAX_CELL = 120
ROW_LIBRARY = re.compile(r"^`(\w+)` \(`([^`]+)`\)$")
CENSUS_LINE = re.compile(r"^census (\S+) (\S*) (interface|hook|test hook|registry): ", re.M)
SEAMS_HEADING = "## Seams it declares"
FILLED_LINE = "Filled by the player's composition"
TEST_HOOKS_LINE = "Test hooks"


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def libraries(root):
    """[(name, folder, DEPS naming engine libraries)] bottom of the stack first."""
    check_layers.ROOT = root
    found = []
    for folder, _ in check_layers.library_folders():
        path = os.path.join(folder, "CMakeLists.txt")
        if not os.path.exists(os.path.join(root, path)):
            continue  # the layer check reports it
        calls = check_layers.ADD_LIBRARY.findall(read(root, path))
        if len(calls) != 1:
            continue
        name, arguments = calls[0]
        deps, _ = check_layers.parse_arguments(arguments)
        found.append((name, folder, [dep for dep in deps if dep.startswith("Orlen")]))
    return found


def direct_dependencies(stack):
    """Each library's DEPS less those another of its DEPS brings."""
    deps = {name: dep_list for name, _, dep_list in stack}
    closures = {}

    def closure(name):
        if name not in closures:
            closures[name] = set()
            for dep in deps.get(name, []):
                closures[name] |= {dep} | closure(dep)
        return closures[name]

    return {name: [dep for dep in dep_list if not any(dep in closure(other) for other in dep_list if other != dep)]
            for name, dep_list in deps.items()}


def table_rows(text):
    """(line number, cells) of every row of the layer table."""
    rows = []
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("|") and not line.startswith("|---"):
            rows.append((number, [cell.strip() for cell in line.strip().strip("|").split("|")]))
    return rows[1:]  # the header


def check_layer_table(root):
    faults = []
    text = read(root, TABLE_README)
    everything = libraries(root)
    stack = [entry for entry in everything if not entry[1].startswith(TESTING_FOLDER)]
    helpers = [name for name, folder, _ in everything if folder.startswith(TESTING_FOLDER)]
    direct = direct_dependencies(everything)
    rows = {}  # library -> (line, layer, folder, builds on)
    order = []
    for number, cells in table_rows(text):
        where = f"{TABLE_README}:{number}"
        for cell in cells:
            if len(cell) > MAX_CELL:
                faults.append(f"{where}: a cell of {len(cell)} characters (at most {MAX_CELL}): {cell[:40]}…")
        match = ROW_LIBRARY.match(cells[1]) if len(cells) == 4 else None
        if not match:
            faults.append(f"{where}: a row is | layer | `<library>` (`<folder>`) | holds | builds on |")
            continue
        rows[match.group(1)] = (number, cells[0], match.group(2), cells[3])
        order.append(match.group(1))
    layer_of = {name: row[1] for name, row in rows.items()}
    known = {name for name, _, _ in stack}
    for name in order:
        if name not in known:
            faults.append(f"{TABLE_README}:{rows[name][0]}: a row for {name}, which no library folder of CMakeLists.txt defines")
    previous = None
    for name, folder, _ in stack:
        if name not in rows:
            after = f"after the row of {previous}" if previous else "as the first row"
            faults.append(f"{TABLE_README}: no row for {name} ({folder}); add "
                          f"| <layer> | `{name}` (`{folder}`) | <what it holds> | "
                          f"{', '.join(layer_of.get(d, d) for d in direct[name]) or '—'} | {after}")
            previous = name
            continue
        number, _, row_folder, builds_on = rows[name]
        where = f"{TABLE_README}:{number}"
        if row_folder != folder:
            faults.append(f"{where}: the row of {name} names the folder {row_folder}; its folder is {folder}")
        named = [] if builds_on == "—" else [part.strip() for part in builds_on.split(",")]
        expected = [layer_of.get(dep, dep) for dep in direct[name]]
        if sorted(named) != sorted(expected):
            faults.append(f"{where}: {name} builds on \"{', '.join(expected) or '—'}\" (its DEPS, less what "
                          f"comes through another of them); the row says \"{builds_on}\"")
        previous = name
    listed = [name for name in order if name in known]
    in_stack = [name for name, _, _ in stack if name in rows]
    for row_name, stack_name in zip(listed, in_stack):
        if row_name != stack_name:
            faults.append(f"{TABLE_README}:{rows[row_name][0]}: the row of {row_name} stands where {stack_name} "
                          f"belongs; the rows follow the library lists of CMakeLists.txt")
            break
    layers = list(layer_of.values())
    for name in sorted(set(layers)):
        if layers.count(name) > 1:
            faults.append(f"{TABLE_README}: the layer \"{name}\" names more than one row")
    for helper in helpers:
        if f"`{helper}`" not in text:
            faults.append(f"{TABLE_README}: the test helpers' list does not name `{helper}`")
    return faults


def census_of(args):
    if args.census:
        with open(args.census, encoding="utf-8") as f:
            return f.read()
    # What the player leaves in its temporary directory and keeps per user (its preferences, the
    # sound server client's runtime folder, the shader cache) goes with a folder of the check's own,
    # as in the test programs (Runtime/Testing/Platform/TemporaryFolder.h): the user's are left alone.
    with tempfile.TemporaryDirectory() as temporary:
        home = os.path.join(temporary, "home")
        runtime = os.path.join(temporary, "run")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        own = {"TMPDIR": temporary, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local/share"), "XDG_STATE_HOME": os.path.join(home, ".local/state"),
               "XDG_CACHE_HOME": os.path.join(home, ".cache"), "XDG_RUNTIME_DIR": runtime}
        run = subprocess.run([args.player, "-batchmode", "-frames", "2", "-seams", "-bundle", args.bundle],
                             capture_output=True, text=True, timeout=600, env={**os.environ, **own})
    if run.returncode != 0 or "census " not in run.stdout:
        sys.exit(f"doc check: the player's seam report failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    return run.stdout


def subsystem_readme(root, folder):
    """The README of the subsystem that holds a library folder: the nearest one at or above it."""
    parts = folder.split("/")
    while parts:
        candidate = "/".join(parts + ["README.md"])
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
        parts.pop()
    return None


def seam_paragraphs(text):
    """The names of the "Filled by…" and "Test hooks…" lines of the README's seam section (each
    line runs on until the next one starts or the section ends), or None without the section."""
    if SEAMS_HEADING not in text:
        return None
    section = text.split(SEAMS_HEADING, 1)[1]
    section = re.split(r"^## ", section, maxsplit=1, flags=re.M)[0]
    lists = {FILLED_LINE: [], TEST_HOOKS_LINE: []}
    current = None
    for line in section.splitlines():
        for start in lists:
            if line.startswith(start):
                current = start
        if current and line.strip():
            named = line.split("):", 1)[1] if line.startswith(current) and "):" in line else line
            lists[current] += re.findall(r"`([A-Za-z_]\w*)`", named)
        elif not line.strip() and current:
            current = None
    return lists


def check_seam_lines(root, census):
    faults = []
    folder_of = {name: folder for name, folder, _ in libraries(root)}
    expected = {}  # README -> {line -> [(seam, library, kind)]}
    for seam, library, kind in CENSUS_LINE.findall(census):
        folder = folder_of.get(library)
        readme = subsystem_readme(root, folder) if folder else None
        if readme is None or readme == "README.md":
            faults.append(f"the seam {seam} ({kind} of {library or 'no library'}) has no subsystem README to name it")
            continue
        line = TEST_HOOKS_LINE if kind == "test hook" else FILLED_LINE
        expected.setdefault(readme, {FILLED_LINE: [], TEST_HOOKS_LINE: []})[line].append((seam, library, kind))
    readmes = sorted(set(subsystem_readme(root, folder) or "" for folder in folder_of.values()) - {"", "README.md"})
    for readme in readmes:
        lists = seam_paragraphs(read(root, readme))
        wanted = expected.get(readme, {FILLED_LINE: [], TEST_HOOKS_LINE: []})
        if lists is None:
            if any(wanted.values()):
                faults.append(f"{readme}: no \"{SEAMS_HEADING}\" section, though the census lists seams of it")
            continue
        for line, seams in wanted.items():
            for seam, library, kind in seams:
                if seam not in lists[line]:
                    faults.append(f"{readme}: \"{SEAMS_HEADING[3:]}\" lacks `{seam}` ({kind} of {library}) "
                                  f"on its line \"{line} (…):\"")
        for line, named in lists.items():
            for seam in named:
                if seam not in [entry[0] for entry in wanted[line]]:
                    faults.append(f"{readme}: \"{SEAMS_HEADING[3:]}\" names `{seam}` on its line \"{line} (…):\", "
                                  f"which the census does not list there for this subsystem")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", nargs="?", default=os.path.dirname(TOOLS))
    parser.add_argument("--census", help="a file holding the player's seam report")
    parser.add_argument("--player", help="the player program, run with -seams on --bundle")
    parser.add_argument("--bundle")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    faults = check_layer_table(root)
    if args.census or args.player:
        faults += check_seam_lines(root, census_of(args))
    for fault in faults:
        print(f"doc check: {fault}")
    if faults:
        print(f"doc check: {len(faults)} fault(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
