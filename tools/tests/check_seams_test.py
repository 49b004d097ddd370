#!/usr/bin/env python3
"""Runs the seam check over small trees made here: seams defined by the macros pass, and each kind
of fault (a throwaway hand-made slot among them) fails with its place."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check_seams.py")

TREE = {
    "CMakeLists.txt": "set(ORLEN_LIBRARY_FOLDERS\n    Runtime/Low\n    Runtime/High\n)\n",
    "Runtime/Low/Thing.cpp": (
        '#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"\n'
        "ORLEN_DEFINE_INTERFACE_SLOT(IThing)\n"
        "ORLEN_DEFINE_HOOK_SLOT(ThingStep, ThingStep)\n"
        "void Thing::InitializeClass()\n{\n    RegisterFieldRename(\"Thing\", \"m_Old\", \"m_New\");\n}\n"
        "void Thing::SetOwner(IOwner* owner) { m_Owner = owner; }\n"
        "ORLEN_DEFINE_TEST_HOOK(ThingProbe, ThingProbe)\n"
        # A test-only entry may forward to a test hook.
        "void Thing::SetProbeForTesting(ThingProbe probe)\n{\n    SetThingProbeForTesting(probe);\n}\n"),
    "Runtime/Low/Thing.h": "ThingProbe GetThingProbe();\nvoid SetThingProbeForTesting(ThingProbe probe);\n",
    "Runtime/High/Composition.cpp": "void Compose()\n{\n    SetIThing(&gThing);\n    SetThingStep(&Step);\n}\n",
    # Tests set seams for themselves.
    "Runtime/Low/Tests/ThingTests.cpp": (
        "void Thing::InitializeClass()\n{\n    SetIThing(&gTestThing);\n}\n"
        "TEST(Thing, Probe)\n{\n    SetThingProbeForTesting(&Probe);\n}\n"),
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout


class SeamCheckTest(unittest.TestCase):
    def test_seams_of_the_macros_installed_by_the_composition_pass(self):
        self.assertEqual(run_check(TREE), (0, ""))

    def test_faults_are_reported_with_where_they_are(self):
        cases = [
            ("a throwaway hand-made interface slot",
             {"Runtime/Low/Other.cpp": "namespace { IOther* gOther = nullptr; }\n\nvoid SetIOther(IOther* other) { gOther = other; }\n"},
             "Runtime/Low/Other.cpp:3: SetIOther is a hand-written seam"),
            ("a hand-made atomic hook",
             {"Runtime/Low/Other.cpp": "std::atomic<OtherCallback> gHook;\nvoid SetOtherCallback(OtherCallback hook)\n{\n    gHook.store(hook);\n}\n"},
             "Runtime/Low/Other.cpp:2: SetOtherCallback is a hand-written seam"),
            ("a hand-made hook whose setter answers the previous one",
             {"Runtime/Low/Other.cpp": "OtherFunction SetOtherFunctionForTesting(OtherFunction function)\n{\n"
                                       "    OtherFunction previous = gOther;\n    gOther = function;\n    return previous;\n}\n"},
             "Runtime/Low/Other.cpp:1: SetOtherFunctionForTesting is a hand-written seam"),
            ("a hand-made member hook exchanged for the previous one",
             {"Runtime/Low/Other.cpp": "\nOther::SleepFunction Other::SetSleepFunction(SleepFunction sleep) { return gSleep.exchange(sleep); }\n"},
             "Runtime/Low/Other.cpp:2: SetSleepFunction is a hand-written seam"),
            ("a hand-made hook table with a slot parameter",
             {"Runtime/Low/Other.cpp": "void SetOtherHook(int slot, OtherHook hook)\n{\n    gHooks[slot] = hook;\n}\n"},
             "Runtime/Low/Other.cpp:1: SetOtherHook is a hand-written seam"),
            ("a test hook set by production code",
             {"Runtime/High/Start.cpp": "void StartHigh()\n{\n    Prepare();\n    SetThingProbeForTesting(&HighProbe);\n}\n"},
             "Runtime/High/Start.cpp:4: SetThingProbeForTesting called outside tests"),
            ("a hand-made struct of hooks",
             {"Runtime/Low/Other.cpp": "void SetOtherHooks(const OtherHooks& hooks) { s_Hooks = hooks; }\n"},
             "Runtime/Low/Other.cpp:1: SetOtherHooks is a hand-written seam"),
            ("an install in a class initialiser",
             {"Runtime/Low/Other.cpp": "void Other::InitializeClass()\n{\n    Prepare();\n    SetThingStep(&OtherStep);\n}\n"},
             "Runtime/Low/Other.cpp:4: InitializeClass installs a seam (SetThingStep)"),
            ("a loop hook set by a Create function",
             {"Runtime/Low/Other.cpp": "void CreateOtherState()\n{\n    SetPlayerLoopHook(kOtherHook, &OtherHook);\n}\n"},
             "Runtime/Low/Other.cpp:3: CreateOtherState installs a seam (SetPlayerLoopHook)"),
            ("a module registration handed over by a class registration",
             {"Runtime/Low/OtherClasses.cpp": "void RegisterOtherClasses()\n{\n    SetLibraryModuleRegistration(\"Other\", &RegisterOtherModule);\n}\n"},
             "Runtime/Low/OtherClasses.cpp:3: RegisterOtherClasses installs a seam (SetLibraryModuleRegistration)"),
            ("a library folder inside another",
             {"CMakeLists.txt": "set(ORLEN_LIBRARY_FOLDERS\n    Runtime/Low\n    Runtime/Low/Inner\n    Runtime/High\n)\n"},
             "Runtime/Low/Inner: a library folder inside the folder of another library (Runtime/Low)"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                files = dict(TREE)
                files.update(changes)
                status, output = run_check(files)
                self.assertEqual(status, 1, output)
                self.assertIn("seam check: " + expected, output)

    def test_a_commented_out_install_is_no_fault(self):
        files = dict(TREE)
        files["Runtime/Low/Other.cpp"] = "void Other::InitializeClass()\n{\n    // SetIThing(&gOther);\n}\n"
        self.assertEqual(run_check(files), (0, ""))


if __name__ == "__main__":
    unittest.main()
