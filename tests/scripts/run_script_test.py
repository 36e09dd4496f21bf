#!/usr/bin/env python3
"""scripts/run's build step, read from the script itself: the targets it builds make the whole program folder the
README names (the template databases, the started templates from the program's own first start, the installer
library and its driver beside the program). Asked of the build folder given as the argument (Ninja's own list of
the commands a build of those targets runs from nothing), so nothing is built."""

import os
import re
import shlex
import subprocess
import sys
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(TOP, "build")


def run_targets():
    """The targets of the script's cmake --build line."""
    with open(os.path.join(TOP, "scripts", "run"), encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if re.match(r"\s*cmake --build ", line)]
    assert len(lines) == 1, lines
    words = shlex.split(lines[0])
    return words[words.index("--target") + 1:]


class RunScriptTest(unittest.TestCase):
    def test_its_build_makes_the_whole_program_folder(self):
        targets = run_targets()
        self.assertTrue(targets)
        done = subprocess.run(["ninja", "-C", BUILD, "-t", "commands", *targets], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        commands = done.stdout.splitlines()

        def made(pattern):
            return any(re.search(pattern, c) for c in commands)

        for what, pattern in [
            ("the program", r"-o vek/vek(\s|$)"),
            ("the installer library", r"-o vek/libvekutil\.so(\s|$)"),
            ("the installer driver", r"-o vek/vekutil(\s|$)"),
            ("the template databases", r"vek-mktemplates\s"),
            ("the demonstration data", r"vek-mkdemo\s"),
            ("the started templates", r"/preparefirststart"),
        ]:
            self.assertTrue(made(pattern), f"scripts/run ({' '.join(targets)}) does not make {what}")


if __name__ == "__main__":
    unittest.main()
