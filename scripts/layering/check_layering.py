#!/usr/bin/env python3
"""Checks every include line of the tree against the house's one-way streets: programs ->
common -> platform/include. Inside the platform an area sees platform/include, platform/internal
(what the areas share), platform/testing and its own folder, never another area's private
headers; nothing under platform/ includes common/ or a program; common/ includes no program; no
program includes another; programs, common/ and bench/ see nothing of the platform but
platform/include and platform/testing.

Each include is resolved to the file it names much as the compiler finds it: in the folders from
the including file's up to its unit's, then in the include roots of the tree; the rules look at
where the including file sits and where the included one does. Includes that name no file of
the tree (system and library headers, generated files) are not looked at.

Usage: check_layering.py [--group areas|layers]... [ROOT]
Prints one line per violation ("file:line: ...") and exits 1 when there is any. ROOT is the
source tree (default: the one this script is in). --group checks only the rules of that group:
"areas" keeps the platform's areas to their own headers, "layers" the arrows between the
platform, common/, the programs and bench/.
"""

import argparse
import fnmatch
import os
import re
import sys

# Where a file sits, first match wins: (folder pattern, kind). The unit is the folder the
# pattern matches; a file may always include files of its own unit.
PLACES = [
    ("platform/include", "public"),
    ("platform/outside/*/include", "public"),  # a stand-in DLL's header, as its vendor ships it
    ("platform/internal", "internal"),
    ("platform/testing", "testing"),
    ("platform/outside/*", "area"),  # each stand-in DLL is a unit of its own
    ("platform/*", "area"),
    ("common/*", "common"),
    ("bench", "bench"),
    ("scripts", None),
    # One folder per program or library, as the top-level CMakeLists.txt adds them.
    ("filters/*", "program"),
    ("players/*", "program"),
    ("viewers/*", "program"),
    ("*", "program"),
]

# What no file may include, first match wins: (group, kinds of the including file, kinds of the
# included one, what a violation says). A file may always include files of its own unit, and
# whatever no row names.
PLATFORM = {"public", "internal", "testing", "area"}
RULES = [
    ("areas", PLATFORM, {"area"},
     "a platform file includes another area's private header"),
    ("areas", {"public"}, {"internal", "testing"},
     "a public header includes more than platform/include"),
    ("areas", {"internal"}, {"testing"},
     "platform/internal includes platform/testing"),
    ("layers", PLATFORM, {"common", "program", "bench"},
     "the platform includes common/, a program or bench/"),
    ("layers", {"common"}, {"program", "bench"},
     "common/ includes a program"),
    ("layers", {"program"}, {"program", "bench"},
     "a program includes another program"),
    ("layers", {"common", "program", "bench"}, {"internal", "area"},
     "the platform is reached beyond platform/include and platform/testing"),
]

# Include roots tried after the folders of the including file's unit, in this order; then the
# programs' folders (bench/ and tests add a program's folder). A pattern stands for every folder
# it matches, in sorted order.
SEARCH_ROOTS = [
    "platform/include",
    "platform/internal",
    "platform/testing/include",
    "platform/*/testing/include",  # an area's test kit
    "platform/outside/*/include",
    "common",
    ".",
    "platform",  # where "user/window_table.h" finds another area's private header
]

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc", ".in", ".rc")
SKIPPED_FOLDERS = {"build"}  # at the top of the tree; hidden folders are skipped everywhere
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"]([^>"]+)[>"])')


class Tree:
    """The files and folders of a source tree, by path relative to its root ('/'-separated)."""

    def __init__(self, root):
        self.root = root
        self.files = set()
        self.folders = set()
        for folder, subfolders, names in os.walk(root):
            rel = os.path.relpath(folder, root).replace(os.sep, "/")
            subfolders[:] = sorted(s for s in subfolders if not s.startswith(".") and
                                   not (rel == "." and s in SKIPPED_FOLDERS))
            self.folders.add(rel)
            for name in names:
                self.files.add(name if rel == "." else rel + "/" + name)

    def expand(self, pattern):
        """The folders a pattern of PLACES or SEARCH_ROOTS stands for, sorted."""
        if "*" not in pattern:
            return [pattern] if pattern in self.folders else []
        depth = pattern.count("/")
        return sorted(f for f in self.folders
                      if f.count("/") == depth and fnmatch.fnmatchcase(f, pattern))


def place_of(path):
    """(kind, unit folder) of a file, or (None, None) for files no rule looks at."""
    parts = path.split("/")
    for pattern, kind in PLACES:
        depth = pattern.count("/") + 1
        if len(parts) > depth and fnmatch.fnmatchcase("/".join(parts[:depth]), pattern):
            return kind, "/".join(parts[:depth])
    return None, None


def join(folder, name):
    path = os.path.normpath(os.path.join(folder, name)).replace(os.sep, "/")
    return None if path.startswith("../") or path == ".." else path


class Resolver:
    def __init__(self, tree):
        self.tree = tree
        self.roots = [f for pattern in SEARCH_ROOTS for f in tree.expand(pattern)]
        self.roots += sorted({unit for kind, unit in map(place_of, tree.files)
                              if kind == "program"})

    def resolve(self, path, name):
        """The file of the tree that `#include` of name in path reaches, or None. The folders
        from the file's own up to its unit's come first: a target's include path holds its
        own folder, and its sources sit in that folder or below it."""
        own = os.path.dirname(path)
        unit = place_of(path)[1]
        folders = [own]
        while own != unit and "/" in own:
            own = os.path.dirname(own)
            folders.append(own)
        for folder in folders + self.roots:
            candidate = join(folder, name)
            if candidate in self.tree.files:
                return candidate
        return None


def includes(tree, path):
    with open(os.path.join(tree.root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE_LINE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def violations(root, groups=None):
    """(path, line, message) for every include that breaks a rule of the chosen groups."""
    tree = Tree(root)
    resolver = Resolver(tree)
    rules = [rule for rule in RULES if not groups or rule[0] in groups]
    found = []
    for path in sorted(tree.files):
        kind, unit = place_of(path)
        if kind is None or not path.endswith(SOURCE_SUFFIXES):
            continue
        for number, spelled, name in includes(tree, path):
            target = resolver.resolve(path, name)
            if target is None:
                continue
            target_kind, target_unit = place_of(target)
            if target_unit == unit:
                continue
            broken = next((text for _, kinds, target_kinds, text in rules
                           if kind in kinds and target_kind in target_kinds), None)
            if broken:
                found.append((path, number, f"#include {spelled} reaches {target}: {broken}"))
    return found


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("root", nargs="?", default=os.path.join(here, "..", ".."))
    parser.add_argument("--group", action="append", choices=sorted({r[0] for r in RULES}))
    args = parser.parse_args(argv[1:])
    found = violations(os.path.abspath(args.root), args.group)
    for path, number, message in found:
        print(f"{path}:{number}: {message}")
    sys.stdout.flush()
    if found:
        print(f"{len(found)} include(s) break the layering", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
