#!/usr/bin/env python3
"""Checks that each program needs no shared library but the C library.

    python3 tests/runtime/linked_libraries.py PROGRAM [PROGRAM ...]

The programs use nothing of the C++ run-time, the maths library or the
compiler's support library, and are linked with --as-needed, so that a
dynamically linked one names libc.so.6 alone among its NEEDED entries and
maps nothing else at start-up; a statically linked one names none. A use
of one of the others that creeps in brings its library back, and this
names it. Exits 77, skipped, where readelf is missing.
"""

import argparse
import re
import shutil
import subprocess
import sys

SKIPPED = 77
ALLOWED = {"libc.so.6"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    readelf = shutil.which("readelf")
    if readelf is None:
        print("skipped: readelf is not installed (Debian package binutils)")
        return SKIPPED
    failures = []
    for program in args.programs:
        dynamic = subprocess.run([readelf, "-d", "-W", program], capture_output=True, text=True,
                                 check=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        extra = sorted(set(needed) - ALLOWED)
        if extra:
            failures.append("%s needs %s besides the C library" % (program, ", ".join(extra)))
        else:
            print("%s: NEEDED %s" % (program, ", ".join(needed) or "nothing (static)"))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
