#!/usr/bin/env python3
"""Turns a "SKIN" layout script kept in the tree as UTF-8 into the resource's form: UTF-16LE
with the byte-order mark, CRLF line ends (so a blank line is a lone CR, which the parser skips).

Usage: skin_script.py script.skin output.skin
"""

import sys


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: skin_script.py script.skin output.skin\n")
        sys.exit(1)
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    with open(argv[2], "wb") as out:
        out.write(b"\xff\xfe" + text.encode("utf-16-le"))


if __name__ == "__main__":
    main(sys.argv)
