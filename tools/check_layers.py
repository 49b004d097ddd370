#!/usr/bin/env python3
"""Checks that Orlen's libraries form a stack in which every dependency points down.

The stack is the engine (ORLEN_LIBRARY_FOLDERS in the top-level CMakeLists.txt, in order), then
the tools (ORLEN_TOOL_FOLDERS), then the samples (ORLEN_SAMPLE_FOLDERS); each folder's
CMakeLists.txt names its library and the libraries it builds on (DEPS) and its tests' helpers
(TEST_DEPS). The check fails when
  - an engine library links a tool or a sample (its tests may use a tool: TEST_DEPS);
  - a library names a library of a later folder (an upward link), or names one twice;
  - a source includes a project header of a library its own library does not build on, directly or
    through its dependencies (a test or fuzz source may also use its TEST_DEPS);
  - a source or header lies in no library folder.
Runs as part of every build; exit status 1 with one line per fault.
"""
import os
import re
import sys

# The checked tree: the checkout this script lies in, or the folder given as the first argument.
ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_SUFFIXES = (".cpp", ".c", ".h", ".hpp", ".inl")
# Folders whose sources sit above every library and may use any of them.
TOP_FOLDERS = ("Benchmarks",)
# Folders the check reads for sources that must belong to a library.
SOURCE_ROOTS = ("Runtime", "Platform", "Tools", "Classes", "Samples")

# Quoted and angled includes alike: a project header may be named either way.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+(?:"([^"]+)"|<([^>]+)>)', re.M)
ADD_LIBRARY = re.compile(r"orlen_add_(?:testing_)?library\(\s*(\w+)(.*?)\)", re.S)
FUZZER = re.compile(r"orlen_add_fuzzer\(\s*(\w+)\s+(\S+)\s+DEPS(.*?)\)", re.S)
KEYWORDS = ("LABEL", "DEPS", "TEST_DEPS", "PLAIN_TEST_MAIN")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


# The tiers of the stack, bottom first: (list in CMakeLists.txt, what its libraries are called).
TIERS = (("ORLEN_LIBRARY_FOLDERS", "engine"), ("ORLEN_TOOL_FOLDERS", "tool"), ("ORLEN_SAMPLE_FOLDERS", "sample"))


def library_folders():
    """(folder, tier) of every library, bottom of the stack first."""
    text = read(os.path.join(ROOT, "CMakeLists.txt"))
    folders = []
    for variable, tier in TIERS:
        match = re.search(r"set\(" + variable + r"\b(.*?)\)", text, re.S)
        if match:
            folders += [(folder, tier) for folder in match.group(1).split()]
        elif tier == "engine":
            sys.exit("check_layers: no ORLEN_LIBRARY_FOLDERS list in CMakeLists.txt")
    return folders


def parse_arguments(text):
    """The DEPS and TEST_DEPS lists of one orlen_add_library call."""
    lists = {"DEPS": [], "TEST_DEPS": []}
    current = None
    for word in re.sub(r"#.*", "", text).split():
        if word in KEYWORDS:
            current = word if word in lists else None
        elif current:
            lists[current].append(word)
    return lists["DEPS"], lists["TEST_DEPS"]


def main():
    faults = []
    libraries = {}  # name -> dict(folder, rank, deps, test_deps)
    fuzzers = []
    for rank, (folder, tier) in enumerate(library_folders()):
        cmake_file = os.path.join(ROOT, folder, "CMakeLists.txt")
        if not os.path.exists(cmake_file):
            faults.append(f"{folder}: listed as a library folder in CMakeLists.txt but has no CMakeLists.txt")
            continue
        text = read(cmake_file)
        calls = ADD_LIBRARY.findall(text)
        if len(calls) != 1:
            faults.append(f"{folder}/CMakeLists.txt: one library per folder, found {len(calls)}")
            continue
        name, arguments = calls[0]
        deps, test_deps = parse_arguments(arguments)
        libraries[name] = {"folder": folder, "rank": rank, "tier": tier, "deps": deps, "test_deps": test_deps}
        for fuzzer, source, fuzz_deps in FUZZER.findall(text):
            fuzzers.append((name, os.path.join(folder, source), fuzz_deps.split()))

    def orlen(names):
        return [n for n in names if n.startswith("Orlen")]

    for name, library in libraries.items():
        for kind in ("deps", "test_deps"):
            listed = orlen(library[kind])
            for dep in sorted(set(listed)):
                if listed.count(dep) > 1:
                    faults.append(f"{name}: names {dep} twice")
                if dep not in libraries:
                    faults.append(f"{name}: depends on {dep}, which no library folder defines")
                elif kind == "deps" and library["tier"] == "engine" and libraries[dep]["tier"] != "engine":
                    faults.append(f"{name}: links {dep}, a {libraries[dep]['tier']} library "
                                  f"({libraries[dep]['folder']}); an engine library may use it only in its tests (TEST_DEPS)")
                elif kind == "deps" and libraries[dep]["rank"] >= library["rank"]:
                    faults.append(f"{name}: links {dep}, which lies above it ({libraries[dep]['folder']})")

    closures = {}

    def closure(name):
        if name not in closures:
            closures[name] = {name}
            for dep in orlen(libraries[name]["deps"]):
                if dep in libraries:
                    closures[name] |= closure(dep)
        return closures[name]

    # The folder of each library, longest first so that nested folders win.
    by_folder = sorted(((lib["folder"] + "/", name) for name, lib in libraries.items()),
                       key=lambda entry: len(entry[0]), reverse=True)

    def owner(path):
        for folder, name in by_folder:
            if path.startswith(folder):
                return name
        return None

    fuzz_sources = {source: (name, deps) for name, source, deps in fuzzers}

    for top in SOURCE_ROOTS + TOP_FOLDERS:
        for directory, _, names in os.walk(os.path.join(ROOT, top)):
            for file_name in names:
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, file_name), ROOT)
                if path.startswith(TOP_FOLDERS):
                    continue
                name = owner(path)
                if name is None:
                    faults.append(f"{path}: lies in no library folder of CMakeLists.txt")
                    continue
                allowed = set(closure(name))
                in_tests = re.search(r"(^|/)(Tests|Fuzz)/", path[len(libraries[name]["folder"]):]) is not None
                if in_tests:
                    extra = orlen(libraries[name]["test_deps"]) + ["OrlenTestingFoundation"]
                    if path in fuzz_sources:
                        extra += orlen(fuzz_sources[path][1])
                    for dep in extra:
                        if dep in libraries:
                            allowed |= closure(dep)
                for line_number, included in enumerate_includes(path):
                    if included is None:
                        continue  # a generated header or one of the system's
                    target = owner(included)
                    if target is None or target in allowed:
                        continue
                    faults.append(f"{path}:{line_number}: includes {included} of {target}, "
                                  f"which {name} does not build on")

    for fault in faults:
        print(f"layer check: {fault}")
    if faults:
        print(f"layer check: {len(faults)} fault(s); the layers are listed in Runtime/README.md")
        return 1
    return 0


def resolve_include(source, name):
    """The project file an include names, relative to the root; None for one outside the project.
    A name is looked up beside the including file first (a relative "../x.h" too), then from the root."""
    for base in (os.path.dirname(source), ""):
        candidate = os.path.normpath(os.path.join(base, name))
        if not candidate.startswith("..") and os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def enumerate_includes(source):
    """(line, included project file or None) for every include of the source, given relative to the root."""
    text = read(os.path.join(ROOT, source))
    for match in INCLUDE.finditer(text):
        name = match.group(1) or match.group(2)
        yield text.count("\n", 0, match.start()) + 1, resolve_include(source, name)


if __name__ == "__main__":
    sys.exit(main())
