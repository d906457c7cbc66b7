#!/usr/bin/env python3
"""Runs scripts/check-definitions on small made-up trees: a name defined twice in what
one program links fails; forward declarations, anonymous namespaces, nested classes,
specialisations and the fakes of two test programs that never meet pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-definitions")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


STALE = "namespace velvorin {\nclass TCopyParameter : public TBase {\n public:\n  int FSource;\n};\n}\n"
REAL = "namespace velvorin {\nclass TCopyParameter : public TItem<TCopyParameter, TValues> {};\n}\n"


class CheckDefinitionsTest(unittest.TestCase):
    def test_a_class_in_two_program_headers_fails(self):
        code, out = run({"commands/interfaces/Stale.h": STALE, "commands/Copy.h": REAL,
                         "commands/Copy.cpp": '#include "commands/Copy.h"\n',
                         "ui/Menu.cpp": '#include "commands/interfaces/Stale.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("velvorin::TCopyParameter is defined in", out)
        self.assertIn("commands/Copy.h:2", out)
        self.assertIn("commands/interfaces/Stale.h:2", out)

    def test_enums_and_structs_count_and_nested_namespaces_qualify(self):
        for kind in ("enum class TSource : uint8_t", "struct TSource", "enum TSource"):
            code, out = run({"a/A.h": f"namespace velvorin::a {{\n{kind} {{ X }};\n}}\n",
                             "b/B.h": f"namespace velvorin {{ namespace a {{\n{kind} {{ Y }};\n}} }}\n",
                             "a/A.cpp": '#include "a/A.h"\n#include "b/B.h"\n'})
            self.assertEqual(code, 1, kind)
            self.assertIn("velvorin::a::TSource", out)

    def test_declarations_private_scopes_and_specialisations_pass(self):
        code, out = run({
            "a/A.h": "namespace velvorin {\nclass TThing;\nstruct THolder {\n  struct TCase { int X; };\n};\n"
                     "template <class T> struct TTrait {};\ntemplate <> struct TTrait<int> { int Y; };\n"
                     "inline void F() { struct TLocal { int Z; }; }\n}\n",
            "a/A.cpp": '#include "a/A.h"\nnamespace velvorin {\nnamespace {\nstruct TCase { int W; };\n'
                       'class TThing {};\n}\nstruct TOther { int V; };\n'
                       'template <> struct TTrait<double> {};\n}\n',
            "b/B.cpp": '#include "a/A.h"\nnamespace velvorin {\nnamespace {\nclass TThing { int U; };\n}\n}\n',
            "c/C.h": '// class TGhost {};\nnamespace velvorin {\nconst char* Text = "struct TGhost {";\n}\n',
            "c/D.h": "namespace velvorin {\nstruct TGhost {};\n}\n",
            "c/C.cpp": '#include "c/C.h"\n#include "c/D.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_fakes_of_two_test_programs_meet_only_where_one_includes_both(self):
        fake = "namespace velvorin::testing {\nclass TFakeClipboard : public IClipboard {};\n}\n"
        files = {"a/tests/Fakes.h": fake, "b/tests/Fakes.h": fake.replace("{};", "{ int X; };"),
                 "a/tests/ATest.cpp": '#include "a/tests/Fakes.h"\n',
                 "b/tests/BTest.cpp": '#include "b/tests/Fakes.h"\n'}
        self.assertEqual(run(files)[0], 0)
        files["b/tests/BothTest.cpp"] = '#include "a/tests/Fakes.h"\n#include "b/tests/Fakes.h"\n'
        code, out = run(files)
        self.assertEqual(code, 1)
        self.assertIn("(both in b/tests)", out)

    def test_a_test_source_that_redefines_a_program_class_fails(self):
        code, out = run({"tools/interfaces/ViewTools.h": "namespace velvorin {\nclass IZoomTool {};\n}\n",
                         "tools/Zoom.cpp": '#include "tools/interfaces/ViewTools.h"\n',
                         "tools/tests/ToolsTest.cpp": "namespace velvorin {\nclass IZoomTool { int Steps; };\n}\n"})
        self.assertEqual(code, 1)
        self.assertIn("velvorin::IZoomTool", out)


if __name__ == "__main__":
    unittest.main()
