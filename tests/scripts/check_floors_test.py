#!/usr/bin/env python3
"""scripts/check-floors on the small program of tests/fixtures/floors: clean it passes; each planted include or
link against its floors table, and each stale line of its known list, fails naming file and line."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, "scripts", "check-floors")
FIXTURE = os.path.join(TOP, "tests", "fixtures", "floors")


class CheckFloorsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fresh_tree()

    def fresh_tree(self):
        """A new copy of the fixture tree, for the next planted fault."""
        self.root = tempfile.mkdtemp(dir=self.tmp.name)
        shutil.copytree(FIXTURE, self.root, dirs_exist_ok=True)

    def tearDown(self):
        self.tmp.cleanup()

    def run_check(self, *args):
        done = subprocess.run([sys.executable, SCRIPT, "--root", self.root, *args], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def append(self, path, text):
        """Appends a line to a file of the tree and returns its line number there."""
        full = os.path.join(self.root, path)
        with open(full, encoding="utf-8") as f:
            count = len(f.read().splitlines())
        with open(full, "a", encoding="utf-8") as f:
            f.write(text + "\n")
        return count + 1

    def replace(self, path, old, new):
        full = os.path.join(self.root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))

    def check_edits_fail(self, cases):
        """Each (file, old text, new text, message): in a fresh tree, the edit makes the check fail with the message."""
        for path, old, new, message in cases:
            with self.subTest(path=path, new=new):
                self.fresh_tree()
                self.replace(path, old, new)
                rc, out = self.run_check()
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)

    def test_clean_tree_passes_with_its_known_violation_listed(self):
        rc, out = self.run_check()
        self.assertEqual(rc, 0, out)
        self.assertIn("1 known violations left", out)

    def test_planted_include_fails_naming_file_and_line(self):
        cases = [
            # (file, planted line, what the message says)
            ("vek/base/Errors.h", '#include "vek/db/Db.h"', "vek_base (floor 1) uses vek_db (floor 2)"),
            ("vek/db/Db.h", '#include "vek/records/forms/RecordForm.h"', "vek_db (floor 2) uses vek_recordsforms"),
            ("vek/records/Record.h", '#include "vek/lists/List.h"',
             "vek_records uses vek_lists on floor 4, which its row does not list"),
            ("vek/base/Errors.h", '#include "vek/base/widgets/MessageBox.h"',
             "vek_base uses vek_basewidgets on floor 1"),
            ("vek/records/Record.h", "#include <QTableView>", "data library vek_records includes a Qt Widgets header"),
            ("vek/lists/List.h", '#include "lib/gui/Gui.h"', "data library vek_lists includes gui, which links Qt"),
            ("lib/util/Util.h", '#include "vek/base/Errors.h"', "lib/ includes the program"),
        ]
        for path, include, why in cases:
            with self.subTest(path=path, include=include):
                self.fresh_tree()
                line = self.append(path, include)
                rc, out = self.run_check()
                self.assertEqual(rc, 1, out)
                self.assertIn(f"{path}:{line}: {include}: {why}", out)

    def test_planted_link_fails_naming_file_and_line(self):
        cases = [
            ("vek/db/CMakeLists.txt", "DEPENDS vek_base util", "DEPENDS vek_base util\n  vek_records",
             "vek/db/CMakeLists.txt:5: vek_db links vek_records: vek_db (floor 2) uses vek_records (floor 4)"),
            ("vek/records/CMakeLists.txt", "DEPENDS vek_db", "DEPENDS vek_db vek_lists",
             "vek/records/CMakeLists.txt:3: vek_records links vek_lists: vek_records uses vek_lists on floor 4"),
            ("vek/lists/CMakeLists.txt", "DEPENDS vek_records", "DEPENDS vek_records gui",
             "vek/lists/CMakeLists.txt:3: vek_lists links gui: data library vek_lists links gui, which is or links"),
            ("vek/lists/CMakeLists.txt", "DEPENDS vek_records", "DEPENDS vek_records Qt6::PrintSupport",
             "vek/lists/CMakeLists.txt:3: vek_lists links Qt6::PrintSupport: data library vek_lists"),
            ("vek/lists/CMakeLists.txt", "KIND data", "KIND widgets",
             "vek/lists/CMakeLists.txt:1: vek_lists links Qt6::Widgets: data library vek_lists is made as a widgets"),
            ("lib/gui/CMakeLists.txt", "DEPENDS util", "DEPENDS util vek_base",
             "lib/gui/CMakeLists.txt:4: gui links vek_base: gui of lib/ links the program's vek_base"),
        ]
        self.check_edits_fail(cases)

    def test_stale_known_line_fails_naming_the_line(self):
        self.replace("vek/db/Legacy.cpp", '#include "vek/records/Record.h"\n', "")
        rc, out = self.run_check()
        self.assertEqual(rc, 1, out)
        self.assertIn('scripts/floors-known:2: no longer occurs (1x), drop the line: '
                      'vek/db/Legacy.cpp #include "vek/records/Record.h"', out)
        # Pruning drops just that line, and the tree passes again.
        self.assertEqual(self.run_check("--prune-known")[0], 0)
        rc, out = self.run_check()
        self.assertEqual(rc, 0, out)
        self.assertIn("0 known violations left", out)

    def test_known_list_covers_each_occurrence_once(self):
        line = self.append("vek/db/Legacy.cpp", '#include "vek/records/Record.h"')
        rc, out = self.run_check()
        self.assertEqual(rc, 1, out)
        for number in (3, line):
            self.assertIn(f'vek/db/Legacy.cpp:{number}: #include "vek/records/Record.h": vek_db (floor 2) uses '
                          f'vek_records (floor 4) (listed 1x, found 2x)', out)

    def test_table_faults_fail(self):
        cases = [
            # A library of the CMakeLists without a row.
            ("README.md", "| vek_lists | vek/lists | 4 | data | vek_records |\n", "",
             "vek_lists has no row in the floors table"),
            # Same-floor arrows both ways would allow a circle.
            ("README.md", "| vek_records | vek/records | 4 | data | |",
             "| vek_records | vek/records | 4 | data | vek_lists |",
             "the same-floor arrows make a circle: vek_lists -> vek_records -> vek_lists"),
            # A row for a library no CMakeLists makes.
            ("vek/lists/CMakeLists.txt", "vek_add_library(vek_lists", "vek_add_library(vek_lists2",
             "vek_lists is not a library of any CMakeLists.txt"),
        ]
        self.check_edits_fail(cases)

    def test_report_counts_circles(self):
        rc, out = self.run_check("--report")
        self.assertEqual(rc, 0, out)
        # The known upward include of vek/db closes the one include circle; no link circle.
        self.assertIn("include circle among vek/ library folders: 2 (vek_db, vek_records), held by 2 includes", out)
        self.assertIn("link circle among vek_ libraries: none", out)
        self.assertIn("data libraries of the floors table reaching Qt Widgets: 0 of 4", out)
        self.replace("vek/db/CMakeLists.txt", "DEPENDS vek_base util", "DEPENDS vek_base util vek_records gui")
        rc, out = self.run_check("--report")
        self.assertIn("link circle among vek_ libraries: 2 (vek_db, vek_records), held by 2 links", out)
        self.assertIn("data libraries of the floors table reaching Qt Widgets: 3 of 4 "
                      "(vek_db, vek_lists, vek_records)", out)


if __name__ == "__main__":
    unittest.main()
