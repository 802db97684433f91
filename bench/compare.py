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
import os
import shlex
import statistics
import time


def run(argv, input_path, output_path):
    """Wall, user and system seconds of one run."""
    stdin = os.open(input_path, os.O_RDONLY)
    stdout = os.open(output_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                       (os.POSIX_SPAWN_DUP2, stdout, 1)])
    _, _, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(stdin)
    os.close(stdout)
    return wall, usage.ru_utime, usage.ru_stime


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
            times[name].append(run(commands[name], args.input, args.out))
    for name, runs in times.items():
        print("%-4s wall %7.1f ms  user %7.1f  sys %7.1f  cpu %7.1f" % (
            name,
            statistics.median(r[0] for r in runs) * 1e3,
            statistics.median(r[1] for r in runs) * 1e3,
            statistics.median(r[2] for r in runs) * 1e3,
            statistics.median(r[1] + r[2] for r in runs) * 1e3))


if __name__ == "__main__":
    main()
