#!/usr/bin/env python3
"""Times the three programs against their stdio yardsticks and against cat.

For each input (one per program, and for rainfind a second one where a
third of the amounts are long) it generates it (the same seed every time),
checks that our output equals the yardstick's byte for byte, then runs our
program, the yardstick and `cat` of the expected answers, alternating, with
output to a file and to /dev/null, and prints medians: ns per turn, MB/s of
output, the speedup over the yardstick, the ratio to the cat floor, the
start-up time of an empty-input run and the peak resident size.

    python3 bench/run.py --bin build/release/bin [--turns 3000000] [--rounds 5]
        [--also LABEL=FOLDER ...] [--other-linking build/release/bin/static]
        [--spread]

Each --also names another build of the programs, timed in the same rounds
beside ours under its label, its start-ups among ours and its peak resident
size beside ours: a build with its path of many-turn reads pinned (cmake
-DMANY_TURNS_PATH=none, sse4 or avx2), an older build, or the
same programs built with other flags.

With --spread, each timed line also gives the fastest and the slowest of
its rounds, and each start-up the range of its middle half, for a machine
that other work shares.

With --other-linking, a folder holding the programs and yardsticks linked
the other way (statically, or against the shared libraries), it also gives
the start-up time and peak resident size of both linkings, side by side in
the same rounds, each program against the yardstick linked as it is.

Then rainfind runs on inputs of the shapes real files have (bench/shapes.py:
turns all taken, amounts that are no numbers, numbers glued to words, long
amounts, unknown and overlong words, CR LF lines with tabs), each build
beside the item reads, the stdio yardstick and `cat`, output to a file: a
table per shape of ns per turn and the ratios to the item reads and to
`cat`, and at the end one table of all shapes in Markdown. The builds
include, labelled by their path, the copies of rainfind that the
benchmark build makes for each path (bin/paths/NAME). The item reads are
the build labelled `none` (--item-reads LABEL names another), and every
build's output must equal theirs. The yardstick ends at the first amount that is no number, so it
runs only on the shapes it reads whole, and there its output must equal
theirs too; without an item-reads build, ours is checked against the
yardstick where it reads the shape whole and is not checked elsewhere.

    [--shape-turns 1048576] [--shapes taken,glued,...] [--shapes-only]
    [--item-reads none]
"""

import argparse
import filecmp
import os
import random
import statistics
import sys
import time

from shapes import SHAPE_NAMES, generate_shape, path_builds, stdio_reads_whole

# Each input: its name, the program it is for, and whether a third of its
# amounts are long (10 to 15 digits), more than the reader takes quickly.
INPUTS = (("popsum", "popsum", False), ("rainsum", "rainsum", False),
          ("rainfind", "rainfind", False), ("rainfind-long", "rainfind", True))
NAMES = ["asia", "africa", "america", "europe", "oseania"]
NEAR_MISSES = ["Asia", "ASIA", "asi", "asian", "oceania", "europe1", "africa$", "x"]
AMOUNTS = ["1534.7", "1534.71", "1590.7", "0", "-5", "675.9", "676", "1230.4", "1e3",
           "2.5e2", "-1e999", "1e999", ".5", "+1600"]


def long_amount(rng):
    """An amount of 10 to 15 digits, in the forms people and programs write."""
    digits = rng.randrange(10, 16)
    form = rng.randrange(3)
    if form == 0:
        return "%0*d" % (digits, rng.randrange(0, 2000))
    if form == 1:
        return "%.*f" % (digits - 4, rng.uniform(1000, 2000))
    return "0.%0*d" % (digits - 1, rng.randrange(10 ** (digits - 1)))


def turn(program, rng, long_amounts=False):
    """One ordinary turn that does not end the dialogue."""
    if program == "popsum":
        return str(rng.choice([-1, -1, -7, -2, -123, -2147483648, -99]))
    word = rng.choice(NAMES) if rng.random() < 0.75 else rng.choice(NEAR_MISSES)
    if program == "rainsum":
        return word
    if long_amounts and rng.random() < 1 / 3:
        amount = long_amount(rng)
    elif rng.random() < 0.7:
        amount = rng.choice(AMOUNTS)
    else:
        amount = "%.1f" % rng.uniform(0, 2000)
    return word + " " + amount


def generate(program, turns, rng, path, long_amounts=False):
    """Writes an input of `turns` turns; the last one ends the dialogue."""
    last = {"popsum": str(rng.randrange(0, 6)), "rainsum": "$", "rainfind": "$ 0"}[program]
    with open(path, "w") as f:
        block = []
        for _ in range(turns - 1):
            block.append(turn(program, rng, long_amounts))
            if len(block) == 65536:
                f.write("\n".join(block) + "\n")
                block = []
        block.append(last)
        f.write("\n".join(block) + "\n")


def timed_run(command, stdin_path, stdout_path):
    """Exit code, and wall, user and system seconds, of one run."""
    stdin = os.open(stdin_path, os.O_RDONLY)
    stdout = os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                       (os.POSIX_SPAWN_DUP2, stdout, 1)])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(stdin)
    os.close(stdout)
    return os.waitstatus_to_exitcode(status), wall, usage.ru_utime, usage.ru_stime


def run(command, stdin_path, stdout_path):
    """Wall time in seconds of one run, which must succeed."""
    status, wall, _, _ = timed_run(command, stdin_path, stdout_path)
    if status != 0:
        sys.exit("%s failed with status %d" % (command[0], status))
    return wall


def peak_resident_kib(launcher, command, stdin_path, work):
    """Peak resident size of one run, measured by the small launcher: a child
    of this large process would count this process's pages as its own."""
    report = os.path.join(work, "peak")
    run([launcher, report] + command, stdin_path, "/dev/null")
    with open(report) as f:
        return int(f.read())


def timed_rounds(commands, stdin_path, stdout_path, rounds):
    """Runs the commands in turn, `rounds` times: each one's wall times."""
    times = {name: [] for name in commands}
    for _ in range(rounds):
        for name, command in commands.items():
            times[name].append(run(command, stdin_path, stdout_path))
    return times


def median_runs(commands, stdin_path, stdout_path, rounds):
    """Runs the commands in turn, `rounds` times, and keeps each one's median."""
    times = timed_rounds(commands, stdin_path, stdout_path, rounds)
    return {name: statistics.median(values) for name, values in times.items()}


def middle_half(values):
    """The first and third quartiles."""
    quartiles = statistics.quantiles(values, n=4)
    return quartiles[0], quartiles[2]


def linking_of(path):
    """"static" or "dynamic": whether the ELF file asks for an interpreter."""
    with open(path, "rb") as f:
        header = f.read(64)
        phoff = int.from_bytes(header[32:40], "little")
        phentsize = int.from_bytes(header[54:56], "little")
        phnum = int.from_bytes(header[56:58], "little")
        f.seek(phoff)
        table = f.read(phentsize * phnum)
    pt_interp = 3
    types = [int.from_bytes(table[i:i + 4], "little") for i in range(0, len(table), phentsize)]
    return "dynamic" if pt_interp in types else "static"


def compare_linkings(folders, program, paths, launcher, work, startup_runs):
    """Start-up time and peak resident size of ours and the yardstick as each
    folder links them, the start-ups of all four alternating."""
    commands = {}
    for folder in folders:
        linking = linking_of(os.path.join(folder, program))
        commands[linking, "ours"] = [os.path.join(folder, program)]
        commands[linking, "stdio"] = [os.path.join(folder, program + "_stdio")]
    starts = median_runs(commands, paths["empty"], "/dev/null", startup_runs)
    input_name = os.path.basename(paths["empty"]).rsplit(".", 1)[0]
    for linking in sorted({linking for linking, _ in commands}):
        ours, stdio = commands[linking, "ours"], commands[linking, "stdio"]
        print("%-13s linked %-7s start-up ours %.0f us, stdio %.0f us (%.2fx); "
              "peak resident size ours %d KiB, stdio %d KiB" % (
                  input_name, linking, starts[linking, "ours"] * 1e6,
                  starts[linking, "stdio"] * 1e6,
                  starts[linking, "ours"] / starts[linking, "stdio"],
                  peak_resident_kib(launcher, ours, paths["in"], work),
                  peak_resident_kib(launcher, stdio, paths["in"], work)))


def check_shape(name, outputs, item_reads, stdio_output):
    """What the shape's outputs are checked against, the runs whose output
    differs, the output they are held to and whose it is: each build's and
    the yardstick's, where it reads the shape whole, against the item
    reads'; without the item reads, each build's against the yardstick's
    where it reads the shape whole."""
    if item_reads is not None:
        reference, against = outputs[item_reads], "the item reads (%s)" % item_reads
        checked = against + (" and the stdio yardstick" if stdio_output is not None else "")
    elif stdio_output is not None:
        reference, against = stdio_output, "the stdio yardstick"
        checked = against
    else:
        return "nothing: the stdio yardstick ends at its first amount that is no number " \
               "and no item-reads build is given (--also none=FOLDER)", [], None, None
    differing = [label for label, output in outputs.items()
                 if not filecmp.cmp(reference, output, shallow=False)]
    if stdio_output is not None and not filecmp.cmp(reference, stdio_output, shallow=False):
        differing.append("stdio")
    return checked, differing, reference, against


def time_shapes(args, shapes, others, work, failures):
    """Runs rainfind on each shape, every build beside the item reads, the
    yardstick where it reads the shape whole and `cat` of the answers, in
    the same rounds, output to a file; a table per shape, then one of all."""
    turns = args.shape_turns or args.turns
    builds = {"ours": [os.path.join(args.bin, "rainfind")]}
    builds.update((label, [os.path.join(folder, "rainfind")]) for label, folder in others)
    builds.update((label, [os.path.join(folder, "rainfind")])
                  for label, folder in path_builds(args.bin, builds))
    item_reads = args.item_reads if args.item_reads in builds else None
    stdio = [os.path.join(args.bin, "rainfind_stdio")]
    print("rainfind shapes: %d turns each, median of %d rounds, output to a file; "
          "item reads: %s" % (turns, args.rounds, item_reads or "none given"))
    summary = []
    for name in shapes:
        stem = os.path.join(work, "shape-" + name.replace("%", ""))
        generate_shape(name, turns, stem + ".in")
        outputs = {}
        for label, command in builds.items():
            outputs[label] = "%s.%s.out" % (stem, label)
            run(command, stem + ".in", outputs[label])
        stdio_output = None
        if stdio_reads_whole(name):
            stdio_output = stem + ".stdio.out"
            run(stdio, stem + ".in", stdio_output)
        checked, differing, reference, against = check_shape(name, outputs, item_reads,
                                                             stdio_output)
        print("shape %s: %d bytes in, %d out; checked against %s" % (
            name, os.path.getsize(stem + ".in"), os.path.getsize(outputs["ours"]), checked))
        if differing:
            failures.append("shape %s: output of %s differs from that of %s"
                            % (name, ", ".join(differing), against))
            continue
        commands = dict(builds)
        if stdio_output is not None:
            commands["stdio"] = stdio
        commands["cat"] = ["/bin/cat", reference or outputs["ours"]]
        times = timed_rounds(commands, stem + ".in", stem + ".timed", args.rounds)
        medians = {label: statistics.median(values) for label, values in times.items()}
        print("  %-14s %9s %8s %9s %7s" % ("run", "ms", "ns/turn", "vs items", "vs cat")
              + (" %9s %9s" % ("min ms", "max ms") if args.spread else ""))
        for label, seconds in medians.items():
            print("  %-14s %9.1f %8.1f %9s %6.2fx" % (
                label, seconds * 1e3, seconds * 1e9 / turns,
                "%.2fx" % (seconds / medians[item_reads]) if item_reads else "-",
                seconds / medians["cat"])
                + (" %9.1f %9.1f" % (min(times[label]) * 1e3, max(times[label]) * 1e3)
                   if args.spread else ""))
        summary.append((name, medians))
    if not summary:
        return
    labels = list(builds) + ["stdio", "cat"]
    print("\nns per turn (to the item reads, to `cat`), %d turns, median of %d rounds:\n"
          % (turns, args.rounds))
    print("| shape | " + " | ".join("`cat`" if label == "cat" else label
                                    for label in labels) + " |")
    print("|---" * (len(labels) + 1) + "|")
    for name, medians in summary:
        cells = []
        for label in labels:
            if label not in medians:
                cells.append("-")
                continue
            seconds = medians[label]
            ratios = ["%.2fx" % (seconds / medians[item_reads])] if item_reads else []
            if label != "cat":
                ratios.append("%.2fx" % (seconds / medians["cat"]))
            cells.append("%.1f" % (seconds * 1e9 / turns)
                         + (" (%s)" % ", ".join(ratios) if ratios else ""))
        print("| %s | %s |" % (name, " | ".join(cells)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder with the programs and yardsticks")
    parser.add_argument("--work", default=None, help="folder for inputs and outputs")
    parser.add_argument("--turns", type=int, default=3_000_000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--startup-runs", type=int, default=200)
    parser.add_argument("--other-linking", default=None,
                        help="folder with the programs and yardsticks linked the other way")
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=FOLDER",
                        help="another build of the programs to time beside ours")
    parser.add_argument("--spread", action="store_true",
                        help="also the fastest and slowest rounds, and the start-ups' middle half")
    parser.add_argument("--shape-turns", type=int, default=None,
                        help="turns of each rainfind shape (default: --turns)")
    parser.add_argument("--shapes", default=",".join(SHAPE_NAMES),
                        help="the shapes to run, apart by commas, or an empty string for none "
                        "(default: all: %(default)s)")
    parser.add_argument("--shapes-only", action="store_true",
                        help="only the shapes, not the inputs of each program")
    parser.add_argument("--item-reads", default="none", metavar="LABEL",
                        help="the --also build whose output the shapes are checked against and "
                        "whose time the others are compared with (default: %(default)s)")
    args = parser.parse_args()
    shapes = [name for name in args.shapes.split(",") if name]
    unknown = [name for name in shapes if name not in SHAPE_NAMES]
    if unknown:
        parser.error("no shape %s; the shapes are %s" % (", ".join(unknown),
                                                        ", ".join(SHAPE_NAMES)))
    others = []
    for also in args.also:
        label, _, folder = also.partition("=")
        if not label or not folder:
            parser.error("--also takes LABEL=FOLDER, not " + also)
        others.append((label, folder))
    work = args.work or os.path.join(args.bin, "..", "bench-work")
    os.makedirs(work, exist_ok=True)
    cat = "/bin/cat"
    print("machine: %d cores; %d turns per program, median of %d rounds"
          % (os.cpu_count(), args.turns, args.rounds))
    if not args.shapes_only:
        header = ("input", "run", "output", "ms", "ns/turn", "MB/s", "vs stdio", "vs cat")
        print("%-13s %-12s %-9s %9s %8s %8s %9s %7s" % header
              + (" %9s %9s" % ("min ms", "max ms") if args.spread else ""))
    launcher = os.path.join(args.bin, "peak_memory")
    failures = []
    for input_name, program, long_amounts in () if args.shapes_only else INPUTS:
        rng = random.Random("bench-" + input_name)
        paths = {kind: os.path.join(work, input_name + "." + kind)
                 for kind in ("in", "expected", "ours", "empty")}
        generate(program, args.turns, rng, paths["in"], long_amounts)
        open(paths["empty"], "wb").close()
        ours = [os.path.join(args.bin, program)]
        stdio = [os.path.join(args.bin, program + "_stdio")]
        run(stdio, paths["in"], paths["expected"])
        builds = {"ours": ours}
        builds.update((label, [os.path.join(folder, program)]) for label, folder in others)
        differing = []
        for name, command in builds.items():
            run(command, paths["in"], paths["ours"])
            if not filecmp.cmp(paths["expected"], paths["ours"], shallow=False):
                differing.append(name)
        if differing:
            failures.append("%s: output of %s differs from the stdio yardstick"
                            % (input_name, ", ".join(differing)))
            continue
        output_bytes = os.path.getsize(paths["expected"])
        commands = dict(builds)
        commands.update({"stdio": stdio, "cat": [cat, paths["expected"]]})
        for target, label in ((paths["ours"] + ".timed", "file"), ("/dev/null", "/dev/null")):
            times = timed_rounds(commands, paths["in"], target, args.rounds)
            medians = {name: statistics.median(values) for name, values in times.items()}
            for name in commands:
                seconds = medians[name]
                print("%-13s %-12s %-9s %9.1f %8.1f %8.0f %8.1fx %6.2fx" % (
                    input_name, name, label, seconds * 1e3, seconds * 1e9 / args.turns,
                    output_bytes / seconds / 1e6, medians["stdio"] / seconds,
                    seconds / medians["cat"])
                    + (" %9.1f %9.1f" % (min(times[name]) * 1e3, max(times[name]) * 1e3)
                       if args.spread else ""))
        started = dict(builds, stdio=stdio)
        starts = timed_rounds(started, paths["empty"], "/dev/null", args.startup_runs)
        start = {name: statistics.median(values) for name, values in starts.items()}
        print("%-13s start-up, empty input: ours %.0f us, stdio %.0f us (%.2fx)"
              % (input_name, start["ours"] * 1e6, start["stdio"] * 1e6,
                 start["ours"] / start["stdio"])
              + "".join(", %s %.0f us (%.2fx)" % (label, start[label] * 1e6,
                                                   start[label] / start["stdio"])
                        for label, _ in others))
        if args.spread and args.startup_runs >= 2:
            print("%-13s start-up, middle half: %s" % (input_name, ", ".join(
                "%s %.0f-%.0f us" % ((name,) + tuple(t * 1e6 for t in middle_half(values)))
                for name, values in starts.items())))
        print("%-13s peak resident size: %s" % (input_name, ", ".join(
            "%s %d KiB" % (name, peak_resident_kib(launcher, command, paths["in"], work))
            for name, command in started.items())))
        if args.other_linking:
            compare_linkings((args.bin, args.other_linking), program, paths, launcher, work,
                             args.startup_runs)
    if shapes:
        time_shapes(args, shapes, others, work, failures)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
