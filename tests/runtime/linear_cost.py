#!/usr/bin/env python3
"""Checks that no path of rainfind's reads of many turns costs more than
the item reads on any shape of input.

    python3 tests/runtime/linear_cost.py PROGRAM [--turns 16384] [--skip REASON]

PROGRAM is tests/runtime/rainfind_on_path.cpp's: rainfind's dialogue by
the path its argument names. Each shape of bench/shapes.py (turns all
taken, amounts that are no number among them, numbers glued to words,
long amounts, unknown and long words, CR LF and tabs) runs once on each
path this processor runs, under valgrind's callgrind, which counts the
same instructions on every run: a turn's count is the run's less that of a
run on an empty input, over the turns. A path fails where it spends more
than MARGIN over what the item reads (the path none) spend on the same
turns; before the reads of many turns kept what they classified, one
declined turn in ten cost them six times as much. Exits 77, skipped, where
valgrind is missing or cannot run the program (--skip gives the reason).
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from shapes import SHAPE_NAMES, generate_shape  # noqa: E402  pylint: disable=wrong-import-position

SKIPPED = 77
# What checking each turn whether to read many at once costs where the
# reads wait, as where most turns are declined: a few instructions of the
# three to four hundred that the item reads spend on a turn.
MARGIN = 0.05


def instructions(program, path, stdin_path, work):
    # callgrind reads a % in the name of its report as a field of its own.
    report = os.path.join(work, "callgrind.%s.%s" % (
        path, os.path.basename(stdin_path).replace("%", "-percent")))
    with open(stdin_path, "rb") as stdin:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + report,
                               program, path], stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, check=False)
    if done.returncode != 0:
        raise RuntimeError("%s %s under callgrind: status %d\n%s" % (
            program, path, done.returncode, done.stderr.decode(errors="replace")[-2000:]))
    with open(report, encoding="ascii", errors="replace") as counts:
        for line in counts:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no totals in " + report)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--turns", type=int, default=16384)
    parser.add_argument("--skip")
    args = parser.parse_args()
    if args.skip:
        print("skipped: " + args.skip)
        return SKIPPED
    if shutil.which("valgrind") is None:
        print("skipped: valgrind is missing (Debian package valgrind)")
        return SKIPPED
    # The paths this processor runs, the one without lanes first.
    paths = subprocess.run([args.program, "--paths"], check=True, stdout=subprocess.PIPE,
                           text=True).stdout.split()
    with tempfile.TemporaryDirectory() as work:
        inputs = {"empty": os.path.join(work, "empty")}
        open(inputs["empty"], "wb").close()
        for shape in SHAPE_NAMES:
            inputs[shape] = os.path.join(work, shape)
            generate_shape(shape, args.turns, inputs[shape])
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for name, stdin_path in inputs.items():
                for path in paths:
                    jobs[name, path] = pool.submit(instructions, args.program, path, stdin_path,
                                                   work)
        counts = {key: job.result() for key, job in jobs.items()}
    failed = False
    print("instructions per turn, %d turns (to the item reads):" % args.turns)
    print("%-10s" % "shape" + "".join("%16s" % path for path in paths))
    for shape in SHAPE_NAMES:
        per_turn = {path: (counts[shape, path] - counts["empty", path]) / args.turns
                    for path in paths}
        row = "%-10s" % shape
        for path in paths:
            ratio = per_turn[path] / per_turn["none"]
            over = ratio > 1 + MARGIN
            failed = failed or over
            row += "%10.0f %4.2fx%s" % (per_turn[path], ratio, "!" if over else " ")
        print(row)
    if failed:
        print("a path costs more than the item reads on the shapes marked !")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
