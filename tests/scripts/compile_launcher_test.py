#!/usr/bin/env python3
"""cmake/compile-launcher in a fuzz build: an uninstrumented object that another build folder holds, current, is
copied from there with a depfile naming what it was compiled from; any sign that the copy could differ from a
compile (an instrumented compile, a file newer than the object, a reconfigure since, a generated unit that reads
otherwise, no such object, an object of another source, a macro or standard of one build only) compiles instead."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAUNCHER = os.path.join(TOP, "cmake", "compile-launcher")

# The other build's compiler: the object holds its source's text, the depfile names the source and the header. Its
# command defines what the compiles below define (a quoted define escaped as CMake writes it), for C++20.
FROM_NINJA = """rule cc
  command = : -DSHARED=1 -DSONAME=\\"lib.so\\" -std=c++20 ; cp $in $out && printf '%s: %s %s\\n' $out $in {header} > $out.d
  depfile = $out.d
  deps = gcc
build obj/a.o: cc {source}
build obj/lib_unit_0.cpp.o: cc {unit}
build obj/outside.o: cc ../src/a.cpp
"""

# This build's compiler: says it ran, writes its object and depfile.
FAKE_COMPILER = """#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in
    -o) out="$2"; shift ;;
    -MF) dep="$2"; shift ;;
  esac
  shift
done
mkdir -p "$(dirname "$out")"
echo compiled >"$out"
echo "$out:" >"$dep"
echo ran >>"$(dirname "$0")/compiler-runs"
"""


class CompileLauncherTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.src = os.path.join(root, "src")
        self.from_dir = os.path.join(root, "from")
        self.here = os.path.join(root, "here")
        for d in (self.src, self.from_dir, self.here):
            os.makedirs(d)
        self.source = os.path.join(self.src, "a.cpp")
        self.header = os.path.join(self.src, "a.h")
        self.write(self.source, "int a();\n")
        self.write(self.header, "#pragma once\n")
        self.unit_text = '#include "src/a.cpp"\n'
        self.write(os.path.join(self.from_dir, "lib_unit_0.cpp"), self.unit_text)
        self.write(os.path.join(self.here, "lib_unit_0.cpp"), self.unit_text)
        self.write(os.path.join(self.from_dir, "build.ninja"),
                   FROM_NINJA.format(header=self.header, source=self.source,
                                     unit=os.path.join(self.from_dir, "lib_unit_0.cpp")))
        # Everything the other build read is older than what it makes.
        past = time.time() - 100
        for f in (self.source, self.header, os.path.join(self.from_dir, "build.ninja"),
                  os.path.join(self.from_dir, "lib_unit_0.cpp")):
            os.utime(f, (past, past))
        subprocess.run(["ninja", "-C", self.from_dir], check=True, capture_output=True)
        self.compiler = os.path.join(root, "fakecc")
        self.write(self.compiler, FAKE_COMPILER)
        os.chmod(self.compiler, 0o755)

    def tearDown(self):
        self.tmp.cleanup()

    @staticmethod
    def write(path, text):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    @staticmethod
    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    # What both builds define.
    SHARED = ("-DSHARED=1", '-DSONAME="lib.so"', "-std=c++20")

    def launch(self, out, source, *flags, reuse=True, shared=SHARED):
        env = dict(os.environ)
        env.pop("VEK_REUSE_OBJECTS", None)
        if reuse:
            env["VEK_REUSE_OBJECTS"] = self.from_dir
        runs = os.path.join(self.tmp.name, "compiler-runs")
        if os.path.exists(runs):
            os.remove(runs)
        subprocess.run([LAUNCHER, self.compiler, *shared, *flags, "-MD", "-MT", out, "-MF", out + ".d", "-o", out, "-c", source],
                       cwd=self.here, env=env, check=True)
        return os.path.exists(runs)

    def test_a_current_object_is_copied_with_what_it_was_compiled_from(self):
        # Assertions switched off, as the fuzz build's configuration does, leave the code the same.
        self.assertFalse(self.launch("obj/a.o", self.source, "-O1", "-DNDEBUG", "-DQT_NO_DEBUG"))
        self.assertEqual(self.read(os.path.join(self.here, "obj/a.o")), self.read(self.source))
        depfile = self.read(os.path.join(self.here, "obj/a.o.d"))
        self.assertTrue(depfile.startswith("obj/a.o:"))
        self.assertIn(self.source, depfile)
        self.assertIn(self.header, depfile)
        # A source that a build folder outside the checkout names relative to itself.
        self.assertFalse(self.launch("obj/outside.o", self.source))
        self.assertEqual(self.read(os.path.join(self.here, "obj/outside.o")), self.read(self.source))
        # A unit file made by this build that reads as the other build's own.
        self.assertFalse(self.launch("obj/lib_unit_0.cpp.o", os.path.join(self.here, "lib_unit_0.cpp")))
        self.assertEqual(self.read(os.path.join(self.here, "obj/lib_unit_0.cpp.o")), self.unit_text)

    def test_whatever_could_make_the_copy_differ_compiles_instead(self):
        future = time.time() + 100

        def unit():
            return os.path.join(self.here, "lib_unit_0.cpp")

        def generated():
            path = os.path.join(self.here, "mocs.cpp")
            self.write(path, "")
            return path

        # Each case: what changes before the compile, the compile (object, source, flags), whether reuse is asked;
        # the last three compile without what both builds define.
        cases = [
            ("instrumented", lambda: None, lambda: ("obj/a.o", self.source, "-fsanitize=fuzzer-no-link,address"), True),
            ("no reuse asked", lambda: None, lambda: ("obj/a.o", self.source), False),
            ("header changed since", lambda: os.utime(self.header, (future, future)),
             lambda: ("obj/a.o", self.source), True),
            ("reconfigured since", lambda: os.utime(os.path.join(self.from_dir, "build.ninja"), (future, future)),
             lambda: ("obj/a.o", self.source), True),
            ("unit reads otherwise", lambda: self.write(unit(), '#include "src/b.cpp"\n'),
             lambda: ("obj/lib_unit_0.cpp.o", unit()), True),
            ("generated file that is no unit", lambda: None, lambda: ("obj/a.o", generated()), True),
            ("no such object there", lambda: None, lambda: ("obj/b.o", self.source), True),
            ("that object made from another source", lambda: self.write(os.path.join(self.src, "b.cpp"), ""),
             lambda: ("obj/a.o", os.path.join(self.src, "b.cpp")), True),
            ("a define of this build only", lambda: None, lambda: ("obj/a.o", self.source, "-DFUZZING=1"), True),
        ]
        cases += [
            ("a define of the other build only", lambda: None,
             lambda: ("obj/a.o", self.source, '-DSONAME="lib.so"', "-std=c++20"), True),
            ("another standard", lambda: None,
             lambda: ("obj/a.o", self.source, "-DSHARED=1", '-DSONAME="lib.so"', "-std=c++17"), True),
            ("a quoted define that reads otherwise", lambda: None,
             lambda: ("obj/a.o", self.source, "-DSHARED=1", '-DSONAME="lib2.so"', "-std=c++20"), True),
        ]
        for index, (name, change, compile_args, reuse) in enumerate(cases):
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                change()
                out, source, *flags = compile_args()
                shared = self.SHARED if index < len(cases) - 3 else ()
                self.assertTrue(self.launch(out, source, *flags, reuse=reuse, shared=shared))
                self.assertEqual(self.read(os.path.join(self.here, out)), "compiled\n")

if __name__ == "__main__":
    unittest.main()
