#!/usr/bin/env python3
"""The data tests' guard (cmake/VekDataTests.cmake) on the small build of tests/fixtures/datatests: clean it
configures; a Qt Widgets module planted anywhere below the data test fails the configure step, naming the chain."""

import os
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURE = os.path.join(TOP, "tests", "fixtures", "datatests")
CMAKE = sys.argv[1] if len(sys.argv) > 1 else "cmake"


class DataTestsGuardTest(unittest.TestCase):
    def configure(self, plant=""):
        with tempfile.TemporaryDirectory() as build:
            done = subprocess.run([CMAKE, "-S", FIXTURE, "-B", build, f"-DVEK_CMAKE_DIR={TOP}/cmake",
                                   f"-DPLANT={plant}"], capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_clean_build_configures(self):
        rc, out = self.configure()
        self.assertEqual(rc, 0, out)

    def test_each_planted_widgets_link_fails_naming_the_chain(self):
        cases = {
            "private": "data_tests -> bundle -> middle -> lowest -> Qt6::Widgets",
            "module": "data_tests -> bundle -> Qt6::PrintSupport",
            "later": "data_tests -> bundle -> middle -> screens -> Qt6::Widgets",
        }
        for plant, chain in cases.items():
            with self.subTest(plant=plant):
                rc, out = self.configure(plant)
                self.assertNotEqual(rc, 0, out)
                self.assertIn("vek_add_test(data_tests KIND data): a data test links no Qt Widgets, but it does: "
                              + chain, " ".join(out.split()))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
