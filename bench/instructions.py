#!/usr/bin/env python3
"""Counts the instructions per turn of rainfind on each shape, each build.

The shapes are bench/run.py's (bench/shapes.py), 2^14 turns each unless
--turns says otherwise. Each build runs each shape once under valgrind's
callgrind, which counts the same instructions on every run on every
machine; a turn's count is the run's less that of a run on an empty input
(the start-up), over the turns. The builds include, labelled by their
path, the copies of rainfind that the benchmark build makes for each path
(bin/paths/NAME). Each build's output is checked against the item reads'
(the build labelled none, or --item-reads LABEL), and the stdio
yardstick is counted on the shapes it reads whole (it ends at the first
amount that is no number).

    python3 bench/instructions.py --bin build/release/bin
        [--also LABEL=FOLDER ...] [--turns 16384] [--shapes taken,glued,...]
        [--item-reads none] [--jobs N]

It prints one table in Markdown: instructions per turn, and in brackets the
ratio to the item reads, for each shape on each build.
"""

import argparse
import concurrent.futures
import filecmp
import os
import shutil
import subprocess
import sys

from shapes import SHAPE_NAMES, generate_shape, path_builds, stdio_reads_whole


def instructions(command, stdin_path, stdout_path, work):
    """The instructions that callgrind counts in one run of the command."""
    report = os.path.join(work, "callgrind.%s.%d" % (os.path.basename(stdout_path),
                                                     os.getpid()))
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + report]
                              + command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                              check=False)
    if done.returncode != 0:
        sys.exit("%s failed under callgrind with status %d:\n%s"
                 % (command[0], done.returncode, done.stderr.decode(errors="replace")))
    with open(report) as f:
        totals = [line for line in f if line.startswith("summary:")]
    os.remove(report)
    return int(totals[0].split()[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder with rainfind and its yardstick")
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=FOLDER",
                        help="another build of rainfind to count beside ours")
    parser.add_argument("--work", default=None, help="folder for inputs and outputs")
    parser.add_argument("--turns", type=int, default=2 ** 14)
    parser.add_argument("--shapes", default=",".join(SHAPE_NAMES),
                        help="the shapes, apart by commas (default: all: %(default)s)")
    parser.add_argument("--item-reads", default="none", metavar="LABEL",
                        help="the --also build whose output and count the others are held to")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is not installed")
    shapes = [name for name in args.shapes.split(",") if name]
    unknown = [name for name in shapes if name not in SHAPE_NAMES]
    if unknown:
        parser.error("no shape " + ", ".join(unknown))
    builds = {"ours": os.path.join(args.bin, "rainfind")}
    for also in args.also:
        label, _, folder = also.partition("=")
        if not label or not folder:
            parser.error("--also takes LABEL=FOLDER, not " + also)
        builds[label] = os.path.join(folder, "rainfind")
    builds.update((label, os.path.join(folder, "rainfind"))
                  for label, folder in path_builds(args.bin, builds))
    item_reads = args.item_reads if args.item_reads in builds else None
    stdio = os.path.join(args.bin, "rainfind_stdio")
    work = args.work or os.path.join(args.bin, "..", "bench-work")
    os.makedirs(work, exist_ok=True)

    empty = os.path.join(work, "instructions-empty.in")
    open(empty, "wb").close()
    runs = {}
    for name in shapes:
        stem = os.path.join(work, "instructions-" + name.replace("%", ""))
        generate_shape(name, args.turns, stem + ".in")
        runs.update(((name, label), (program, stem + ".in", "%s.%s.out" % (stem, label)))
                    for label, program in builds.items())
        if stdio_reads_whole(name):
            runs[name, "stdio"] = (stdio, stem + ".in", stem + ".stdio.out")
    for label, program in list(builds.items()) + [("stdio", stdio)]:
        runs["", label] = (program, empty, os.path.join(work, "instructions-empty." + label))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        counted = dict(zip(runs, pool.map(lambda run: instructions([run[0]], run[1], run[2], work),
                                          runs.values())))

    failures = []
    for name in shapes:
        reference = runs.get((name, item_reads or "stdio"))
        if reference is None:
            continue
        differing = [label for (shape, label), run in runs.items()
                     if shape == name and not filecmp.cmp(reference[2], run[2], shallow=False)]
        if differing:
            failures.append("shape %s: output of %s differs from that of %s"
                            % (name, ", ".join(differing), item_reads or "stdio"))

    labels = list(builds) + ["stdio"]
    print("Instructions per turn (callgrind, less an empty input's start-up), %d turns; "
          "in brackets, to the item reads (%s):\n" % (args.turns, item_reads or "none given"))
    print("| shape | " + " | ".join(labels) + " |")
    print("|---" * (len(labels) + 1) + "|")
    for name in shapes:
        cells = []
        per_turn = {label: (counted[name, label] - counted["", label]) / args.turns
                    for label in labels if (name, label) in counted}
        for label in labels:
            if label not in per_turn:
                cells.append("-")
            elif item_reads:
                cells.append("%.0f (%.2fx)" % (per_turn[label], per_turn[label]
                                               / per_turn[item_reads]))
            else:
                cells.append("%.0f" % per_turn[label])
        print("| %s | %s |" % (name, " | ".join(cells)))
    print("\nWhole runs, millions of instructions (the start-up among them):\n")
    print("| shape | " + " | ".join(labels) + " |")
    print("|---" * (len(labels) + 1) + "|")
    for name in [""] + shapes:
        print("| %s | %s |" % (name or "empty input", " | ".join(
            "%.2f" % (counted[name, label] / 1e6) if (name, label) in counted else "-"
            for label in labels)))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
