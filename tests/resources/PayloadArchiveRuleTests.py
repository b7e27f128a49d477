"""The build's check of the installation archives in a maker's payload."""

import importlib
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

SCRIPT = sys.argv.pop(1)
# The payload script is loaded as a module; no cache is left beside it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))
payload = importlib.import_module(os.path.splitext(os.path.basename(SCRIPT))[0])

DEFLATED = zipfile.ZIP_DEFLATED
STORED = zipfile.ZIP_STORED

# (case, entries as (name, method), the fault's wording or None when the archive is fine)
CASES = [
    ("one deflated entry at the root", [("Quibor.vst3", DEFLATED)], None),
    ("no entry", [], "holds 0 entries"),
    ("a second entry", [("Quibor.vst3", DEFLATED), ("readme.txt", DEFLATED)], "holds 2 entries"),
    ("entry inside a folder", [("Contents/Quibor.vst3", DEFLATED)], "named \"Contents/Quibor.vst3\""),
    ("a bundle folder entry", [("Quibor.vst3/", STORED)], "named \"Quibor.vst3/\""),
    ("another name", [("Quibor_Beta.vst3", DEFLATED)], "named \"Quibor_Beta.vst3\""),
    ("stored, not deflated", [("Quibor.vst3", STORED)], "Deflate"),
]


class ArchiveRule(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.archive = os.path.join(self.folder.name, "Quibor_Win.zip")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, entries):
        with zipfile.ZipFile(self.archive, "w") as archive:
            for name, method in entries:
                archive.writestr(zipfile.ZipInfo(name), b"plug-in" * 100, compress_type=method)

    def test_cases(self):
        for case, entries, fault in CASES:
            with self.subTest(case):
                self.write(entries)
                found = payload.archive_fault(self.archive, "Quibor.vst3")
                if fault is None:
                    self.assertIsNone(found)
                else:
                    self.assertIn(fault, found or "")

    def test_a_file_that_is_no_archive(self):
        with open(self.archive, "wb") as out:
            out.write(b"%PDF-1.5")
        self.assertIn("not a readable ZIP archive", payload.archive_fault(self.archive, "Quibor.vst3"))

    def test_check_stops_the_build_naming_the_archive_and_the_rule(self):
        self.write([("Quibor.vst3", STORED)])
        result = subprocess.run([sys.executable, SCRIPT, "check", self.archive, "Quibor.vst3"],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(self.archive, result.stderr)
        self.assertIn("exactly one Deflate entry, at its root, named \"Quibor.vst3\"", result.stderr)


if __name__ == "__main__":
    unittest.main()
