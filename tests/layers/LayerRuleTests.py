"""The check of the layering: upward includes and GUI modules in the engine."""

import importlib
import os
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1)
SOURCES = sys.argv.pop(1)
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))
layers = importlib.import_module(os.path.splitext(os.path.basename(SCRIPT))[0])

# A small tree that keeps the rule, and the headers the cases include.
TREE = {
    "platform/FileSystem.h": "#include <juce_core/juce_core.h>\n",
    "platform/NativeWindow.h": "#include <juce_gui_basics/juce_gui_basics.h>\n",
    "resources/BinaryData.h": "",
    "environment/Log.h": '#include "platform/FileSystem.h"\n',
    "database/Database.h": '#include "environment/Log.h"\n',
    "install/InstallSettings.h": '#include "database/Database.h"\n',
    "ui/Theme.h": '#include "install/InstallSettings.h"\n',
    "app/MainComponent.h": '#include "ui/Theme.h"\n',
}

# (case, file, its text, the fault's wording or None when the rule holds)
CASES = [
    ("the kept rule", "install/Run.cpp", '#include "InstallSettings.h"\n#include "resources/BinaryData.h"\n', None),
    ("app includes everything", "app/Main.cpp", '#include "MainComponent.h"\n#include "platform/NativeWindow.h"\n', None),
    ("install includes ui", "install/Run.cpp", '#include "ui/Theme.h"\n', "includes ui/Theme.h, of the layer ui above install"),
    ("a relative way up", "database/Db.cpp", '#include "../install/InstallSettings.h"\n', "of the layer install above database"),
    ("platform includes environment", "platform/linux/FileSystem.cpp", '#include "environment/Log.h"\n', "of the layer environment above platform"),
    ("platform and resources stay apart", "resources/Data.cpp", '#include "platform/FileSystem.h"\n', "of the layer platform above resources"),
    ("the engine includes a GUI module", "environment/Log.cpp", "#include <juce_gui_extra/juce_gui_extra.h>\n", "reaches the GUI module juce_gui_extra"),
    ("the engine reaches one through platform", "install/Window.cpp", '#include "platform/NativeWindow.h"\n', "reaches the GUI module juce_gui_basics"),
]


class LayerRule(unittest.TestCase):
    def write(self, root, name, text):
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)

    def test_cases(self):
        for case, name, text, fault in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                for header, content in TREE.items():
                    self.write(root, header, content)
                self.write(root, name, text)
                found = layers.faults(root)
                if fault is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(fault, found[0])
                    self.assertTrue(found[0].startswith(name), found[0])

    def test_the_installers_sources_keep_the_rule(self):
        self.assertEqual(layers.faults(SOURCES), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
