#!/usr/bin/env python3
"""Runs the layer check over small trees made here: a clean stack passes, and each kind of fault
fails with its line."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check_layers.py")

STACK = {
    "CMakeLists.txt": "set(ORLEN_LIBRARY_FOLDERS\n    Runtime/Low\n    Runtime/High\n)\n",
    "Runtime/Low/CMakeLists.txt": "orlen_add_library(OrlenLow LABEL Core)\n",
    "Runtime/High/CMakeLists.txt": "orlen_add_library(OrlenHigh LABEL Core DEPS OrlenLow)\n",
    "Runtime/Low/Low.h": "#pragma once\n",
    "Runtime/High/High.cpp": '#include "Runtime/Low/Low.h"\n',
}

# The same stack with a tool above the engine.
TOOL_STACK = "set(ORLEN_LIBRARY_FOLDERS\n    Runtime/Low\n    Runtime/High\n)\nset(ORLEN_TOOL_FOLDERS\n    Tools/Tool\n)\n"


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout


class LayerCheckTest(unittest.TestCase):
    def test_a_stack_whose_includes_point_down_passes(self):
        self.assertEqual(run_check(STACK), (0, ""))

    def test_faults_are_reported_with_where_they_are(self):
        cases = [
            ("an include of a higher library",
             {"Runtime/Low/Low.cpp": '#include "Runtime/High/High.h"\n', "Runtime/High/High.h": ""},
             "Runtime/Low/Low.cpp:1: includes Runtime/High/High.h of OrlenHigh, which OrlenLow does not build on"),
            ("a relative include of a higher library",
             {"Runtime/Low/Low.cpp": '#include "../High/High.h"\n', "Runtime/High/High.h": ""},
             "Runtime/Low/Low.cpp:1: includes Runtime/High/High.h of OrlenHigh, which OrlenLow does not build on"),
            ("an angled include of a higher library, after blank lines",
             {"Runtime/Low/Low.cpp": '#pragma once\n\n\n#include <Runtime/High/High.h>\n', "Runtime/High/High.h": ""},
             "Runtime/Low/Low.cpp:4: includes Runtime/High/High.h of OrlenHigh, which OrlenLow does not build on"),
            ("a link upward",
             {"Runtime/Low/CMakeLists.txt": "orlen_add_library(OrlenLow LABEL Core DEPS OrlenHigh)\n"},
             "OrlenLow: links OrlenHigh, which lies above it (Runtime/High)"),
            ("a library named twice",
             {"Runtime/High/CMakeLists.txt": "orlen_add_library(OrlenHigh LABEL Core DEPS OrlenLow OrlenLow)\n"},
             "OrlenHigh: names OrlenLow twice"),
            ("a source outside every library",
             {"Runtime/Loose/Loose.cpp": ""},
             "Runtime/Loose/Loose.cpp: lies in no library folder of CMakeLists.txt"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                files = dict(STACK)
                files.update(changes)
                status, output = run_check(files)
                self.assertEqual(status, 1)
                self.assertIn("layer check: " + expected, output)

    def test_a_test_may_use_its_test_helpers_but_the_library_may_not(self):
        files = dict(STACK)
        files["CMakeLists.txt"] = TOOL_STACK
        files["Runtime/High/CMakeLists.txt"] = "orlen_add_library(OrlenHigh LABEL Core DEPS OrlenLow TEST_DEPS OrlenTool)\n"
        files["Tools/Tool/CMakeLists.txt"] = "orlen_add_library(OrlenTool LABEL Tools DEPS OrlenHigh)\n"
        files["Tools/Tool/Tool.h"] = ""
        files["Runtime/High/Tests/HighTests.cpp"] = '#include "Tools/Tool/Tool.h"\n'
        self.assertEqual(run_check(files), (0, ""))
        files["Runtime/High/High.cpp"] = '#include "Tools/Tool/Tool.h"\n'
        status, output = run_check(files)
        self.assertEqual(status, 1)
        self.assertIn("Runtime/High/High.cpp:1: includes Tools/Tool/Tool.h of OrlenTool", output)

    def test_an_engine_library_that_links_a_tool_and_includes_its_writer_is_a_fault(self):
        files = dict(STACK)
        files["CMakeLists.txt"] = TOOL_STACK
        files["Tools/Tool/CMakeLists.txt"] = "orlen_add_library(OrlenTool LABEL Tools DEPS OrlenLow)\n"
        files["Tools/Tool/Writer.h"] = ""
        files["Runtime/High/CMakeLists.txt"] = "orlen_add_library(OrlenHigh LABEL Core DEPS OrlenLow OrlenTool)\n"
        files["Runtime/High/High.cpp"] = '#include "Tools/Tool/Writer.h"\n'
        status, output = run_check(files)
        self.assertEqual(status, 1)
        self.assertIn("layer check: OrlenHigh: links OrlenTool, a tool library (Tools/Tool); "
                      "an engine library may use it only in its tests (TEST_DEPS)", output)
        # A tool may link the engine below it, and a sample the tools.
        files["Runtime/High/CMakeLists.txt"] = "orlen_add_library(OrlenHigh LABEL Core DEPS OrlenLow)\n"
        files["Runtime/High/High.cpp"] = ""
        files["CMakeLists.txt"] = TOOL_STACK + "set(ORLEN_SAMPLE_FOLDERS\n    Samples/App\n)\n"
        files["Tools/Tool/CMakeLists.txt"] = "orlen_add_library(OrlenTool LABEL Tools DEPS OrlenHigh)\n"
        files["Samples/App/CMakeLists.txt"] = "orlen_add_library(OrlenApp LABEL Samples DEPS OrlenHigh OrlenTool)\n"
        files["Samples/App/App.cpp"] = '#include "Tools/Tool/Writer.h"\n#include "Runtime/Low/Low.h"\n'
        self.assertEqual(run_check(files), (0, ""))
        # A tool that links a sample links upward.
        files["Tools/Tool/CMakeLists.txt"] = "orlen_add_library(OrlenTool LABEL Tools DEPS OrlenHigh OrlenApp)\n"
        status, output = run_check(files)
        self.assertEqual(status, 1)
        self.assertIn("layer check: OrlenTool: links OrlenApp, which lies above it (Samples/App)", output)


if __name__ == "__main__":
    unittest.main()
