#!/usr/bin/env python3
"""Fits ctest's progress lines into 120 columns: the dots that pad every name to the longest
one shrink, and a name too long for the line loses its middle. Other lines (a failed test's
output) pass unchanged.
    ctest ... | python3 scripts/ctest-lines.py"""
import re
import sys

WIDTH = 120
RESULT = re.compile(r"^(\s*\d+/\d+ Test\s+#\d+: )(.*?) \.+ ?(.*?)$")
START = re.compile(r"^(\s+Start\s+\d+: )(.*)$")


def cut(name, room):
    """The name, its middle replaced by "..." when it does not fit in room columns."""
    if len(name) <= room:
        return name
    keep = max(room - 3, 2)
    return name[: keep - keep // 2] + "..." + name[len(name) - keep // 2:]


def fit(line):
    m = RESULT.match(line)
    if m:
        head, name, result = m.group(1), m.group(2), m.group(3).strip()
        room = WIDTH - len(head) - len(result) - 3
        name = cut(name, room)
        return head + name + " " + "." * max(room - len(name) + 1, 1) + " " + result
    m = START.match(line)
    if m:
        return m.group(1) + cut(m.group(2), WIDTH - len(m.group(1)))
    return line


def main():
    for line in sys.stdin:
        sys.stdout.write(fit(line.rstrip("\n")) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
