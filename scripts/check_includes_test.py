"""The include check on a small tree of its own: a clean tree passes, and each planted include
outside its row, each unknown header, each file without a row and each needless or stale row
for one file fails with its own message."""
import contextlib
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

TABLE = r"""
group std  [a-z_]+  stdio\.h
group sdl  SDL\.h
group os   unistd\.h  X11/.+
src/low              <std>
src/high             low  <std>
src/high/clock.cpp   low  <std> <os>
src/port             high/door.h port/os  <std> <sdl>
src/port/os          <std> <os>
tests                *
"""

# The clean tree: every include allowed by its row.
FILES = {
    "src/low/a.h": '#include <vector>\n#include "low/b.h"\n',
    "src/low/b.h": '#include "b_detail.h"\n#include <stdio.h>\n',
    "src/high/door.h": '#include "low/a.h"\n',
    "src/high/clock.cpp": '#include <unistd.h>\n#include "high/door.h"\n',
    "src/port/main.cpp": '#include <SDL.h>\n#include "high/door.h"\n#include "port/os/files.h"\n',
    "src/port/os/files.h": '#include <X11/Xlib.h>\n',
    "tests/low_test.cpp": '#include <zlib.h>\n#include "port/os/files.h"\n',
}


class IncludeCheck(unittest.TestCase):
    def run_check(self, planted=None, table=TABLE):
        """The faults found in the clean tree with `planted` ({path: text}) written over it."""
        with tempfile.TemporaryDirectory() as root:
            files = dict(FILES, **(planted or {}))
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            with open(os.path.join(root, "layers.txt"), "w") as f:
                f.write(table)
            with contextlib.chdir(root):
                return check_includes.check(check_includes.Table("layers.txt"), sorted(files))

    def test_the_clean_tree_passes(self):
        self.assertEqual(self.run_check(), [])

    def test_each_planted_fault_is_named(self):
        cases = [
            # A lower layer including a higher one: the include runs back up.
            ({"src/low/a.h": '#include "high/door.h"\n'},
             'src/low/a.h:1: may not include "high/door.h" (the row of src/low in layers.txt)'),
            # SDL outside the platform.
            ({"src/high/door.h": '#include <SDL.h>\n'},
             "src/high/door.h:1: may not include <SDL.h> (the row of src/high in layers.txt)"),
            # An operating-system header outside the os folder, one line down.
            ({"src/port/main.cpp": '#include <vector>\n#include <unistd.h>\n'},
             "src/port/main.cpp:2: may not include <unistd.h> (the row of src/port in layers.txt)"),
            # A row naming one header allows that header only.
            ({"src/port/main.cpp": '#include "high/clock.h"\n'},
             'src/port/main.cpp:1: may not include "high/clock.h"'),
            # The deepest row holds: the os folder may not use the layer above it.
            ({"src/port/os/files.h": '#include "high/door.h"\n'},
             'src/port/os/files.h:1: may not include "high/door.h" (the row of src/port/os in layers.txt)'),
            # A header between brackets that no group names, even where its row allows the others.
            ({"src/low/b.h": '  #  include <zlib.h>\n'},
             "src/low/b.h:1: <zlib.h> is in no group of layers.txt"),
            # A file in a folder without a row.
            ({"src/new/x.cpp": "\n"}, "src/new/x.cpp: no row of layers.txt covers its folder"),
        ]
        for planted, fault in cases:
            with self.subTest(planted=planted):
                faults = self.run_check(planted)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(fault, faults[0])

    def test_a_row_for_one_file_must_be_needed_and_there(self):
        faults = self.run_check({"src/high/clock.cpp": '#include "low/a.h"\n'})
        self.assertEqual(faults, ["layers.txt: the row of src/high/clock.cpp is not needed: the row of src/high "
                                  "allows all it includes"])
        faults = self.run_check(table=TABLE + "src/low/gone.cpp  <std>\n")
        self.assertEqual(faults, ["layers.txt: the row of src/low/gone.cpp names a file that is not there"])

    def test_a_row_naming_a_missing_group_fails(self):
        faults = self.run_check(table=TABLE + "src/other  <gui>\n")
        self.assertEqual(faults, ["layers.txt: the row of src/other names the group <gui>, which the table lacks"])


if __name__ == "__main__":
    unittest.main()
