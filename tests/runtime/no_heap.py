#!/usr/bin/env python3
"""Checks that a program allocates nothing on the heap.

    python3 tests/runtime/no_heap.py PROGRAM [PROGRAM ...] --dialogue popsum
        [--skip REASON]

Each PROGRAM, one build of the dialogue (the program and its copy linked the
other way), runs a few turns of it, through the many-turn reads and a long
amount where the dialogue has them, from standard input and from a file
named on its command line; and it writes its help, and refuses a file that
is not there. The programs promise no heap, and a library that sets up a
pool of its own at start-up breaks that promise before the first turn.

A dynamically linked program runs under valgrind, whose heap summary counts
every allocation of the process and must say "0 allocs". valgrind cannot
see the allocator of a statically linked program, which is inside it, so
that one runs under gdb, which counts the calls of the allocator's entry
points from main on: before main, the static C library's own start-up
allocates a few blocks (the program's origin, the search paths of a
dlopen), as it does in every static C program. Exits 77, skipped, where
the tool is missing or cannot run the programs (--skip gives the reason:
an emulated build, a sanitized one).
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# The benchmark's own test of an ELF file's linking.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from run import linking_of  # noqa: E402  pylint: disable=wrong-import-position

SKIPPED = 77


def rainfind_input():
    """Enough turns for the reads of many turns to take some, and long
    amounts for the long-number conversion, one longer than the digits it
    keeps."""
    turns = ["asia 1534.7", "europe 0", "africa 675.9", "x 1", "america 1230.4"] * 30
    turns += ["asia 1534.70000000000000001", "europe 1" + "7" * 1000 + "e-997", "$ 0"]
    return "\n".join(turns) + "\n"


INPUTS = {
    "popsum": "-1\n-7\n3\n",
    "rainsum": "asia\nafrica\nnowhere\n$\n",
    "rainfind": rainfind_input(),
}

ALLOCATORS = ("malloc", "calloc", "realloc", "reallocarray", "aligned_alloc", "posix_memalign",
              "memalign", "valloc", "pvalloc")
ALLOCATION_MARK = "heap allocation by "


def is_static(program):
    """Whether the ELF file asks for no interpreter."""
    return linking_of(program) == "static"


def under_valgrind(valgrind, program, run_case):
    """None, or what is wrong."""
    words, given, status = run_case
    with open(given, "rb") as stdin:
        run = subprocess.run([valgrind, "--error-exitcode=99", program] + words, stdin=stdin,
                             capture_output=True, check=False)
    report = run.stderr.decode(errors="replace")
    summary = HEAP_SUMMARY.search(report)
    if summary is None:
        return "no heap summary from valgrind:\n" + report
    if summary.group(1) != "0":
        return "%s allocs, %s bytes; valgrind said:\n%s" % (summary.group(1), summary.group(3),
                                                           report)
    if run.returncode != status:
        return "exit status %d under valgrind, not %d:\n%s" % (run.returncode, status, report)
    print("%s %s: valgrind: %s" % (program, " ".join(words), summary.group(0)))
    return None


def under_gdb(gdb, program, run_case):
    """None, or what is wrong."""
    words, given, status = run_case
    commands = ["set pagination off", "set confirm off", "break main",
                "run %s < %s > /dev/null 2>&1" % (" ".join(map(shlex.quote, words)),
                                                  shlex.quote(given))]
    commands += ['dprintf %s,"%s%s\\n"' % (name, ALLOCATION_MARK, name) for name in ALLOCATORS]
    commands += ["continue", "print $_exitcode"]
    arguments = [gdb, "-batch", "-nx"]
    for command in commands:
        arguments += ["-ex", command]
    run = subprocess.run(arguments + [program], capture_output=True, check=False)
    report = run.stdout.decode(errors="replace") + run.stderr.decode(errors="replace")
    if "Breakpoint 1, " not in report:
        return "gdb did not stop at main:\n" + report
    calls = [line for line in report.splitlines() if line.startswith(ALLOCATION_MARK)]
    if calls:
        return "%d allocations from main on:\n%s" % (len(calls), report)
    if not re.search(r"^\$1 = %d$" % status, report, re.MULTILINE):
        return "no exit status %d under gdb:\n%s" % (status, report)
    print("%s %s: gdb: 0 calls of %s from main on" % (program, " ".join(words),
                                                      ", ".join(ALLOCATORS)))
    return None


def runs(text, work):
    """The command lines each program is run with: its words, the file on
    its standard input, and the exit status it must end with."""
    given = os.path.join(work, "input")
    with open(given, "w") as f:
        f.write(text)
    empty = os.path.join(work, "empty")
    open(empty, "w").close()
    return [([], given, 0), ([given], empty, 0), (["--help"], empty, 0),
            ([os.path.join(work, "missing")], empty, 2)]


HEAP_SUMMARY = re.compile(r"total heap usage: ([\d,]+) allocs, ([\d,]+) frees, ([\d,]+) bytes")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--dialogue", required=True, choices=sorted(INPUTS))
    parser.add_argument("--skip", default=None, help="why valgrind cannot run these programs")
    args = parser.parse_args()
    if args.skip:
        print("skipped: " + args.skip)
        return SKIPPED
    tools = {"valgrind": shutil.which("valgrind"), "gdb": shutil.which("gdb")}
    needed = {"gdb" if is_static(program) else "valgrind" for program in args.programs}
    missing = sorted(tool for tool in needed if tools[tool] is None)
    if missing:
        print("skipped: %s not installed (Debian packages of the same names)"
              % " and ".join(missing))
        return SKIPPED
    text = INPUTS[args.dialogue]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for program in args.programs:
            for run_case in runs(text, work):
                if is_static(program):
                    wrong = under_gdb(tools["gdb"], program, run_case)
                else:
                    wrong = under_valgrind(tools["valgrind"], program, run_case)
                if wrong:
                    failures.append("%s: %s" % (program, wrong))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
