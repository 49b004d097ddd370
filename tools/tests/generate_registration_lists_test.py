#!/usr/bin/env python3
"""Runs the class generator over small class tables: reserved IDs get their constant and nothing
else, and a table that misuses them is refused with the row named."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "generate_registration_lists.py")

BASE_ROWS = [
    {"id": 0, "name": "Object", "base": None, "abstract": True, "callbacks": [], "header": "Object.h"},
    {"id": 2, "name": "Component", "base": "Object", "abstract": False, "callbacks": [], "header": "Component.h"},
]


def generate(rows):
    """Runs both class commands; answers (exit code, stderr, {output name: text})."""
    with tempfile.TemporaryDirectory() as root:
        table = os.path.join(root, "ClassTable.json")
        with open(table, "w") as f:
            json.dump({"comment": "", "classes": rows}, f)
        outputs = {name: os.path.join(root, name) for name in ("ClassIDs.gen.h", "StandIns.gen.h", "ClassList.gen.cpp")}
        for command in (["class-ids", "--table", table, "--header", outputs["ClassIDs.gen.h"]],
                        ["classes", "--table", table, "--header", outputs["StandIns.gen.h"],
                         "--source", outputs["ClassList.gen.cpp"]]):
            result = subprocess.run([sys.executable, GENERATOR] + command, capture_output=True, text=True)
            if result.returncode != 0:
                return result.returncode, result.stderr, {}
        texts = {}
        for name, path in outputs.items():
            with open(path) as f:
                texts[name] = f.read()
        return 0, "", texts


class ReservedClassIDs(unittest.TestCase):
    def test_a_reserved_id_is_a_constant_without_a_class(self):
        code, error, texts = generate(BASE_ROWS + [{"id": 54, "name": "Rigidbody", "reserved": True}])
        self.assertEqual(code, 0, error)
        self.assertIn("kClassRigidbody = 54,", texts["ClassIDs.gen.h"])
        self.assertNotIn('{"Rigidbody"', texts["ClassIDs.gen.h"])  # not in the registry's check table
        self.assertNotIn("Rigidbody", texts["StandIns.gen.h"])
        self.assertNotIn("Rigidbody", texts["ClassList.gen.cpp"])
        self.assertIn("RegisterClassCallbacks_Component();", texts["ClassList.gen.cpp"])

    def test_misused_reserved_rows_are_refused_with_their_name(self):
        cases = [
            ("more than an id and a name", [{"id": 54, "name": "Rigidbody", "reserved": True, "base": "Component"}],
             "reserved class Rigidbody"),
            ("a class built on a reserved one", [{"id": 54, "name": "Rigidbody", "reserved": True},
                                                 {"id": 57, "name": "Joint", "base": "Rigidbody", "abstract": False,
                                                  "callbacks": [], "header": "Joint.h"}],
             "class Joint: base Rigidbody is only reserved"),
            ("an ID taken twice", [{"id": 2, "name": "Rigidbody", "reserved": True}], "class ID 2 is used by"),
        ]
        for what, rows, message in cases:
            with self.subTest(what):
                code, error, _ = generate(BASE_ROWS + rows)
                self.assertEqual(code, 1)
                self.assertIn(message, error)



class LibraryModules(unittest.TestCase):
    def test_a_module_built_above_runs_the_handed_over_registration_before_its_stand_in(self):
        with tempfile.TemporaryDirectory() as root:
            listing = os.path.join(root, "ModuleList.json")
            with open(listing, "w") as f:
                json.dump({"comment": "", "modules": [
                    {"name": "Audio", "function": "RegisterAudioModule", "standIn": True, "library": "OrlenAudio"},
                    {"name": "UI", "function": "RegisterUIModule", "standIn": True}]}, f)
            source = os.path.join(root, "RegisterStaticModules.gen.cpp")
            result = subprocess.run([sys.executable, GENERATOR, "modules", "--list", listing, "--source", source],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(source) as f:
                text = f.read()
        audio = text[text.index("static void RegisterAudioModule()"):]
        audio = audio[:audio.index("\n}\n")]
        self.assertIn('if (RunLibraryModuleRegistration("Audio"))\n        return;', audio)
        self.assertLess(audio.index("RunLibraryModuleRegistration"), audio.index("callbacks.initialize.Register"))
        ui = text[text.index("static void RegisterUIModule()"):]
        ui = ui[:ui.index("\n}\n")]
        self.assertNotIn("RunLibraryModuleRegistration", ui)

if __name__ == "__main__":
    unittest.main()
