#!/usr/bin/env python3
"""Runs scripts/check-warnings on made-up build logs: a warning in a program source
fails, wherever the compiler wrote the path from; warnings in tests, benchmarks, test
support and system headers pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-warnings")


def run(lines):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "build"))
        log = os.path.join(root, "build", "build.log")
        with open(log, "w", encoding="utf-8") as f:
            f.write("\n".join(line.replace("ROOT", root) for line in lines) + "\n")
        done = subprocess.run([sys.executable, CHECK, log, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckWarningsTest(unittest.TestCase):
    def test_program_warnings_fail(self):
        for line in ("../tessel/Bitmap.cpp:12:5: warning: unused variable 'x' [-Wunused-variable]",
                     "ROOT/ui/palettes/Info.h:3:1: warning: suggest parentheses [-Wparentheses]",
                     "../paintcore/Kernels.cpp:30: warning: defined but not used"):
            with self.subTest(line=line):
                code, out = run(["[1/2] Building CXX object x.o", line])
                self.assertEqual(code, 1)
                self.assertIn("1 warning(s)", out)

    def test_other_warnings_and_plain_output_pass(self):
        code, out = run([
            "../tessel/tests/BitmapTest.cpp:12:5: warning: missing initializer [-Wmissing-field-initializers]",
            "../bench/PaintDabBench.cpp:1:1: warning: unused [-Wunused]",
            "../testing/HttpTestServer.cpp:4:2: warning: unused [-Wunused]",
            "/usr/include/c++/12/bits/basic_string.h:200:7: warning: may be used uninitialized",
            "../tessel/Bitmap.cpp:12:5: note: declared here",
            "[2/2] Linking CXX executable bin/Velvorin",
        ])
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
