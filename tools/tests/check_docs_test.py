#!/usr/bin/env python3
"""Runs the document check over small trees made here: documents that match the build pass, and a
library without its row, a row that differs from the build, or a seam without its README line
fails with the line to write."""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check_docs.py")

TABLE_HEAD = "# Layers\n\n| layer | library (folder) | holds | builds on |\n|---|---|---|---|\n"
LOW_ROW = "| low | `OrlenLow` (`Runtime/Sub/Low`) | the low things | — |\n"
HIGH_ROW = "| high | `OrlenHigh` (`Runtime/Sub/High`) | the high things | low |\n"
TOOL_ROW = "| tool | `OrlenTool` (`Tools/Tool`) | writes things | high |\n"
HELPERS = "\nTest helpers: `OrlenTestingLow`.\n"
SUBSYSTEM = ("# Sub\n\n## Seams it declares\n\n"
             "Filled by the player's composition (`OrlenPlayer -seams` lists each with its row): `ILow`,\n"
             "`HighHook`.\nTest hooks (replacement points only tests fill): `LowNap`.\n\n## What it does not do\n\n`IOther` aside.\n")
CENSUS = ("seam ILow OrlenHigh set\n"
          "census ILow OrlenLow interface: ILow\n"
          "census HighHook OrlenHigh hook: HighHook\n"
          "census LowNap OrlenLow test hook: (tests only)\n")

TREE = {
    "CMakeLists.txt": ("set(ORLEN_LIBRARY_FOLDERS\n    Runtime/Sub/Low\n    Runtime/Testing/Low\n    Runtime/Sub/High\n)\n"
                       "set(ORLEN_TOOL_FOLDERS\n    Tools/Tool\n)\n"),
    "Runtime/Sub/Low/CMakeLists.txt": "orlen_add_library(OrlenLow LABEL Sub)\n",
    "Runtime/Testing/Low/CMakeLists.txt": "orlen_add_testing_library(OrlenTestingLow DEPS OrlenLow)\n",
    "Runtime/Sub/High/CMakeLists.txt": "orlen_add_library(OrlenHigh LABEL Sub DEPS OrlenLow TEST_DEPS OrlenTestingLow)\n",
    "Tools/Tool/CMakeLists.txt": "orlen_add_library(OrlenTool LABEL Tools DEPS OrlenHigh OrlenLow)\n",
    "Runtime/README.md": TABLE_HEAD + LOW_ROW + HIGH_ROW + TOOL_ROW + HELPERS,
    "Runtime/Sub/README.md": SUBSYSTEM,
    "census.txt": CENSUS,
}


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(root, arguments):
    result = subprocess.run([sys.executable, CHECK, root] + arguments, capture_output=True, text=True)
    return result.returncode, result.stdout


def run_check(files):
    """The check over the tree, with the census read from its file."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        return run(root, ["--census", os.path.join(root, "census.txt")])


def run_check_with_player(files):
    """The check over the tree, with the census printed by the tree's "player" program."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        player = os.path.join(root, "player")
        os.chmod(player, os.stat(player).st_mode | stat.S_IEXEC)
        return run(root, ["--player", player, "--bundle", root])


class DocCheckTest(unittest.TestCase):
    def test_documents_that_match_the_build_pass(self):
        self.assertEqual(run_check(TREE), (0, ""))

    def test_the_census_is_read_from_the_players_seam_report(self):
        files = dict(TREE)
        files["player"] = "#!/bin/sh\ncat \"$(dirname \"$0\")/census.txt\"\n"
        status, output = run_check_with_player(files)
        self.assertEqual((status, output), (0, ""))
        files["census.txt"] = CENSUS + "census HighNew OrlenHigh interface: HighNew\n"
        status, output = run_check_with_player(files)
        self.assertEqual(status, 1)
        self.assertIn("doc check: Runtime/Sub/README.md: \"Seams it declares\" lacks `HighNew` (interface of "
                      "OrlenHigh) on its line \"Filled by the player's composition (…):\"", output)

    def test_each_difference_from_the_build_is_a_fault_with_its_place(self):
        table = "Runtime/README.md"
        cases = [
            ("a library folder without its row",
             {"CMakeLists.txt": TREE["CMakeLists.txt"].replace("    Runtime/Sub/High\n", "    Runtime/Sub/High\n    Runtime/Sub/New\n"),
              "Runtime/Sub/New/CMakeLists.txt": "orlen_add_library(OrlenNew LABEL Sub DEPS OrlenHigh)\n"},
             "Runtime/README.md: no row for OrlenNew (Runtime/Sub/New); add | <layer> | `OrlenNew` (`Runtime/Sub/New`) | "
             "<what it holds> | high | after the row of OrlenHigh"),
            ("a row whose library is gone",
             {table: TABLE_HEAD + LOW_ROW + HIGH_ROW + "| old | `OrlenOld` (`Runtime/Old`) | gone | low |\n" + TOOL_ROW + HELPERS},
             "Runtime/README.md:7: a row for OrlenOld, which no library folder of CMakeLists.txt defines"),
            ("a row with another folder",
             {table: TABLE_HEAD + LOW_ROW + HIGH_ROW.replace("Runtime/Sub/High", "Runtime/High") + TOOL_ROW + HELPERS},
             "Runtime/README.md:6: the row of OrlenHigh names the folder Runtime/High; its folder is Runtime/Sub/High"),
            ("a row that builds on what its library does not name",
             {table: TABLE_HEAD + LOW_ROW + HIGH_ROW.replace("| low |", "| — |") + TOOL_ROW + HELPERS},
             "Runtime/README.md:6: OrlenHigh builds on \"low\" (its DEPS, less what comes through another of them); "
             "the row says \"—\""),
            ("a row that names a library that comes through another",
             {table: TABLE_HEAD + LOW_ROW + HIGH_ROW + TOOL_ROW.replace("| high |", "| high, low |") + HELPERS},
             "Runtime/README.md:7: OrlenTool builds on \"high\" (its DEPS, less what comes through another of them); "
             "the row says \"high, low\""),
            ("rows out of the build's order",
             {table: TABLE_HEAD + HIGH_ROW + LOW_ROW + TOOL_ROW + HELPERS},
             "Runtime/README.md:5: the row of OrlenHigh stands where OrlenLow belongs"),
            ("a cell over 120 characters",
             {table: TABLE_HEAD + LOW_ROW.replace("the low things", "x" * 121) + HIGH_ROW + TOOL_ROW + HELPERS},
             "Runtime/README.md:5: a cell of 121 characters (at most 120)"),
            ("a test helper the text does not name",
             {table: TABLE_HEAD + LOW_ROW + HIGH_ROW + TOOL_ROW},
             "Runtime/README.md: the test helpers' list does not name `OrlenTestingLow`"),
            ("a seam without its README line",
             {"census.txt": CENSUS + "census LowSink OrlenLow hook: LowSink\n"},
             "Runtime/Sub/README.md: \"Seams it declares\" lacks `LowSink` (hook of OrlenLow) on its line "
             "\"Filled by the player's composition (…):\""),
            ("a test hook without its README line",
             {"census.txt": CENSUS + "census HighNap OrlenHigh test hook: (tests only)\n"},
             "Runtime/Sub/README.md: \"Seams it declares\" lacks `HighNap` (test hook of OrlenHigh) on its line "
             "\"Test hooks (…):\""),
            ("a README line naming a seam the census lacks",
             {"census.txt": CENSUS.replace("census HighHook OrlenHigh hook: HighHook\n", "")},
             "Runtime/Sub/README.md: \"Seams it declares\" names `HighHook` on its line \"Filled by the player's "
             "composition (…):\", which the census does not list there for this subsystem"),
            ("a seam of a library without a subsystem README",
             {"census.txt": CENSUS + "census ToolHook OrlenTool hook: ToolHook\n"},
             "the seam ToolHook (hook of OrlenTool) has no subsystem README to name it"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                files = dict(TREE)
                files.update(changes)
                status, output = run_check(files)
                self.assertEqual(status, 1, output)
                self.assertIn("doc check: " + expected, output)


if __name__ == "__main__":
    unittest.main()
