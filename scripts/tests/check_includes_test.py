#!/usr/bin/env python3
"""Runs scripts/check-includes on small made-up trees: interface headers are walked
through everything they include, however deep, and only platform, interface and
named value headers may be reached."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-includes")


def make_tree(root, files, values=()):
    files = dict(files)
    files["CMakeLists.txt"] = "set(VELVORIN_FOLDERS platform low high)\n"
    files["platform/CMakeLists.txt"] = "velvorin_folder(platform)\n"
    files["low/CMakeLists.txt"] = "velvorin_folder(low DEPS platform)\n"
    files["high/CMakeLists.txt"] = "velvorin_folder(high DEPS low platform)\n"
    files["scripts/include-allowlist.txt"] = "".join(f"value: {v}\n" for v in values)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run(files, values=()):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files, values)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludesTest(unittest.TestCase):
    def test_clean_interfaces_pass(self):
        code, out = run({
            "platform/Enum.h": "#pragma once\n",
            "low/interfaces/A.h": '#include "low/interfaces/B.h"\n#include "platform/Enum.h"\n',
            "low/interfaces/B.h": "#include <vector>\n",
        })
        self.assertEqual((code, out), (0, ""))

    def test_concrete_header_two_levels_down_fails_with_its_chain(self):
        code, out = run({
            "low/interfaces/A.h": '#include "low/interfaces/B.h"\n',
            "low/interfaces/B.h": '#include "high/Concrete.h"\n',
            "high/Concrete.h": "#pragma once\n",
        })
        self.assertEqual(code, 1)
        self.assertIn("low/interfaces/A.h: reaches high/Concrete.h through "
                      "low/interfaces/A.h -> low/interfaces/B.h", out)

    def test_named_value_header_passes(self):
        code, out = run({
            "low/interfaces/A.h": '#include "low/Value.h"\n',
            "low/Value.h": '#include "platform/Enum.h"\n',
            "platform/Enum.h": "#pragma once\n",
        }, values=["low/Value.h"])
        self.assertEqual((code, out), (0, ""))

    def test_value_header_is_walked_too(self):
        code, out = run({
            "high/interfaces/A.h": '#include "low/Value.h"\n',
            "low/Value.h": '#include "low/Concrete.h"\n',
            "low/Concrete.h": "#pragma once\n",
        }, values=["low/Value.h"])
        self.assertEqual(code, 1)
        self.assertIn("reaches low/Concrete.h through high/interfaces/A.h -> low/Value.h", out)

    def test_named_value_header_must_exist(self):
        code, out = run({"low/interfaces/A.h": "#pragma once\n"}, values=["high/Gone.h"])
        self.assertEqual(code, 1)
        self.assertIn("value header high/Gone.h does not exist", out)


if __name__ == "__main__":
    unittest.main()
