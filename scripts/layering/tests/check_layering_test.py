#!/usr/bin/env python3
"""Tests of the layering check on a tiny tree made for each case: a platform with two areas and
its shared and public headers, a common library, two programs and a benchmark. Each case adds
one file and says which of its lines must fail, and with which message."""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_layering  # noqa: E402

# The tree every case starts from; none of its includes breaks a rule.
BASE_TREE = {
    "platform/include/windows.h": "",
    "platform/include/nemar/trace.h": "#include <windows.h>\n",
    "platform/internal/kernel/kernel_object.h": "#include <windows.h>\n",
    "platform/internal/host/protocol.h": "",
    "platform/kernel/errno_map.h": '#include "kernel/kernel_object.h"\n',
    "platform/kernel/errno_map.cpp": '#include "errno_map.h"\n\n#include <vector>\n',
    "platform/kernel/tests/errno_map_test.cpp":
        '#include "errno_map.h"\n#include "file_test_support.h"\n#include <nemar/testing.h>\n',
    "platform/kernel/tests/file_test_support.h": '#include "errno_map.h"\n',
    "platform/user/window_table.h": "#include <windows.h>\n",
    "platform/testing/include/nemar/testing.h": '#include "host/protocol.h"\n',
    "platform/outside/NM_STRIP/include/nm_strip.h": "#include <windows.h>\n",
    "common/device/registry_helpers.h": "#include <windows.h>\n",
    "common/device/tests/registry_helpers_test.cpp":
        '#include "device/registry_helpers.h"\n#include <nemar/testing.h>\n',
    "shell/shell_state.h": '#include "device/registry_helpers.h"\n#include "nm_strip.h"\n',
    "shell/tests/shell_state_test.cpp": '#include "shell_state.h"\n#include <nemar/testing.h>\n',
    "menu/menu_messages.h": "#include <windows.h>\n",
    "bench/bench_shell.cpp": '#include "shell_state.h"\n',
}

AREAS = "a platform file includes another area's private header"
OUTWARD = "the platform includes common/, a program or bench/"
PLATFORM_REACHED = "the platform is reached beyond platform/include and platform/testing"

# (what the case shows, the file it adds, its text, the failing lines: (line, message))
CASES = [
    ("an area uses its own, the shared and the public headers",
     "platform/user/paint.cpp",
     '#include "window_table.h"\n#include "kernel/kernel_object.h"\n#include <windows.h>\n', []),
    ("an area names another area's private header",
     "platform/user/window_create.cpp",
     '#include "window_table.h"\n#include "kernel/errno_map.h"\n', [(2, AREAS)]),
    ("an area reaches another area's header by a relative path",
     "platform/user/focus.cpp", '#include "../kernel/errno_map.h"\n', [(1, AREAS)]),
    ("an area's test reaches another area's tests",
     "platform/user/tests/paint_test.cpp", '#include "kernel/tests/file_test_support.h"\n',
     [(1, AREAS)]),
    ("a shared header reaches an area's private header",
     "platform/internal/kernel/wait.h", '#include "kernel/errno_map.h"\n', [(1, AREAS)]),
    ("a public header reaches platform/internal",
     "platform/include/winbase.h", '#include "kernel/kernel_object.h"\n',
     [(1, "a public header includes more than platform/include")]),
    ("a stand-in DLL includes common/",
     "platform/outside/NM_STRIP/strip.cpp",
     '#include "nm_strip.h"\n#include "device/registry_helpers.h"\n',
     [(2, OUTWARD)]),
    ("common/ includes a program",
     "common/device/shell_link.cpp", '#include "shell_state.h"\n',
     [(1, "common/ includes a program")]),
    ("a program includes another program",
     "shell/launcher.cpp", '#include "shell_state.h"\n#include "menu_messages.h"\n',
     [(2, "a program includes another program")]),
    ("a program's test reaches platform/internal",
     "shell/tests/launcher_test.cpp", '#include <nemar/testing.h>\n#include "host/protocol.h"\n',
     [(2, PLATFORM_REACHED)]),
    ("common/'s test reaches an area's tests",
     "common/device/tests/taskbar_test.cpp",
     '#include "../../../platform/kernel/tests/file_test_support.h"\n',
     [(1, PLATFORM_REACHED)]),
    ("bench/ reaches an area",
     "bench/bench_files.cpp", '#include "platform/kernel/errno_map.h"\n',
     [(1, PLATFORM_REACHED)]),
    ("system and library headers are not looked at",
     "shell/player.cpp", "#include <vector>\n#include <sqlite3.h>\n", []),
]


class LayeringCheckTest(unittest.TestCase):
    def make_tree(self, files):
        root = tempfile.mkdtemp(prefix="layering-")
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def test_the_base_tree_keeps_every_rule(self):
        self.assertEqual(check_layering.violations(self.make_tree(BASE_TREE)), [])

    def test_each_case_fails_on_the_lines_it_names(self):
        for what, path, text, expected in CASES:
            with self.subTest(what):
                root = self.make_tree({**BASE_TREE, path: text})
                found = [(p, line, message.split(": ")[-1])
                         for p, line, message in check_layering.violations(root)]
                self.assertEqual(found, [(path, line, message) for line, message in expected])

    def test_a_group_checks_only_its_own_rules(self):
        root = self.make_tree({**BASE_TREE,
                               "platform/user/focus.cpp": '#include "kernel/errno_map.h"\n',
                               "shell/launcher.cpp": '#include "menu_messages.h"\n'})
        self.assertEqual([p for p, _, _ in check_layering.violations(root, ["areas"])],
                         ["platform/user/focus.cpp"])
        self.assertEqual([p for p, _, _ in check_layering.violations(root, ["layers"])],
                         ["shell/launcher.cpp"])

    def test_the_command_names_file_and_line_and_fails(self):
        root = self.make_tree({**BASE_TREE,
                               "platform/user/focus.cpp": '\n#include "kernel/errno_map.h"\n'})
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
            status = check_layering.main(["check_layering.py", root])
        self.assertEqual(status, 1)
        self.assertEqual(out.getvalue(),
                         'platform/user/focus.cpp:2: #include "kernel/errno_map.h" reaches '
                         f"platform/kernel/errno_map.h: {AREAS}\n")

    def test_the_command_passes_a_tree_that_keeps_the_rules(self):
        with contextlib.redirect_stdout(io.StringIO()) as out:
            status = check_layering.main(["check_layering.py", self.make_tree(BASE_TREE)])
        self.assertEqual((status, out.getvalue()), (0, ""))


if __name__ == "__main__":
    unittest.main()
