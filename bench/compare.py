#!/usr/bin/env python3
"""Compares two builds of a program, or any two commands, on one input.

Runs them in turn, swapping the order every round so that neither always
runs first, and prints each one's median wall time and median CPU time
(user and system, from the kernel's accounting of the child). On a noisy
machine two builds of the same code differ by a few per cent; only a
difference well beyond that says anything.

    python3 bench/compare.py OLD NEW INPUT [--runs 21] [--out /dev/null]

OLD and NEW are commands, split as a shell would split them, for example
"build/release/bin/rainsum" or "/bin/cat answers.txt".
"""

import argparse
import shlex
import statistics
import sys

from run import timed_run


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("input")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--out", default="/dev/null", help="where the output goes")
    args = parser.parse_args()
    commands = {"old": shlex.split(args.old), "new": shlex.split(args.new)}
    times = {name: [] for name in commands}
    for round_number in range(args.runs):
        order = ("old", "new") if round_number % 2 == 0 else ("new", "old")
        for name in order:
            status, *seconds = timed_run(commands[name], args.input, args.out)
            if status != 0:
                sys.exit("%s failed with status %d" % (commands[name][0], status))
            times[name].append(seconds)
    for name, runs in times.items():
        print("%-4s wall %7.1f ms  user %7.1f  sys %7.1f  cpu %7.1f" % (
            name,
            statistics.median(r[0] for r in runs) * 1e3,
            statistics.median(r[1] for r in runs) * 1e3,
            statistics.median(r[2] for r in runs) * 1e3,
            statistics.median(r[1] + r[2] for r in runs) * 1e3))


if __name__ == "__main__":
    main()
