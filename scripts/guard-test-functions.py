#!/usr/bin/env python3
"""Puts the body of every test function inside a try block whose handler fails the test
with the exception's text (tests/support/test_guard.h), so one function that throws does
not end its whole test program. Works on clang-formatted test sources, formats the lines
it touched, and changes nothing when run again.

    scripts/guard-test-functions.py [--check] [file or folder ...]   (default: tests/)

--check lists the test functions that are not guarded yet and exits with 1 if any are.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SIGNATURE = re.compile(r"^    void (\w+)\(\)$")
INCLUDE = '#include "support/test_guard.h"'
GUARD = "kestrin::test::failOnException();"


def test_functions(lines):
    """(open, close) line indexes of the braces of each multi-line test slot."""
    found = []
    in_slots = False
    i = 0
    while i < len(lines):
        line = lines[i]
        if re.match(r"^(private|public|protected)( slots| Q_SLOTS)?:", line):
            in_slots = "slots" in line or "Q_SLOTS" in line
        match = SIGNATURE.match(line)
        if in_slots and match and not match.group(1).endswith("_data") \
                and i + 1 < len(lines) and lines[i + 1] == "    {":
            close = next(j for j in range(i + 2, len(lines)) if lines[j] == "    }")
            found.append((i + 1, close))
            i = close
        i += 1
    return found


def is_guarded(lines, open_, close):
    return lines[open_ + 1] == "        try {" and GUARD in lines[close - 2]


def add_include(lines):
    """Into the first block of quoted includes, in the order clang-format keeps."""
    first = next(i for i, l in enumerate(lines) if l.startswith('#include "'))
    end = first
    while end < len(lines) and lines[end].startswith('#include "'):
        end += 1
    at = next((i for i in range(first, end) if lines[i] > INCLUDE), end)
    lines.insert(at, INCLUDE)


def guard(path):
    lines = path.read_text().split("\n")
    spans = [s for s in test_functions(lines) if not is_guarded(lines, *s)]
    if not spans:
        return 0
    touched = []
    added = 0  # lines added above the current function so far
    for open_, close in spans:
        open_, close = open_ + added, close + added
        body = [("    " + l) if l.strip() and not l.startswith("#") else l
                for l in lines[open_ + 1:close]]
        lines[open_ + 1:close] = (["        try {"] + body +
                                  ["        } catch (...) {", "            " + GUARD, "        }"])
        touched.append((open_, open_ + len(body) + 5))
        added += 4
    if INCLUDE not in lines:
        add_include(lines)
        touched = [(a + 1, b + 1) for a, b in touched]
    path.write_text("\n".join(lines))
    # Re-wrap only the functions that moved (1-based, inclusive).
    ranges = [f"--lines={a + 1}:{b + 1}" for a, b in touched]
    subprocess.run(["clang-format", "-i", *ranges, str(path)], check=True)
    return len(spans)


def sources(arguments):
    for argument in arguments or [str(ROOT / "tests")]:
        p = pathlib.Path(argument)
        yield from ([p] if p.is_file() else sorted(p.rglob("tst_*.cpp")))


def main():
    check = "--check" in sys.argv
    arguments = [a for a in sys.argv[1:] if a != "--check"]
    left = 0
    for path in sources(arguments):
        if check:
            lines = path.read_text().split("\n")
            for open_, close in test_functions(lines):
                if not is_guarded(lines, open_, close):
                    print(f"{path}:{open_}: {lines[open_ - 1].strip()}")
                    left += 1
        else:
            n = guard(path)
            if n:
                print(f"{path}: {n} guarded")
    return 1 if check and left else 0


if __name__ == "__main__":
    sys.exit(main())
