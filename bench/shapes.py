"""Inputs of rainfind in the shapes real files have, for bench/run.py and
bench/instructions.py: tidy turns, amounts that are no numbers, numbers glued
to words, long amounts, unknown and overlong words, CR LF lines with tabs.

Each shape writes exactly the number of turns asked for, a turn being what
the dialogue answers once: a word, then an amount (after any items that were
no number and were asked again). The last turn is `$ 0`, which ends it.
The same seed gives the same bytes every time.
"""

import os
import random

NAMES = ["asia", "africa", "america", "europe", "oseania"]
# The rainfalls of the built-in rows, where an amount's last digits decide
# the answer.
RAINFALLS = ["1534.7", "1590.7", "675.9", "1230.4"]
# Amounts of at most eight bytes in the forms a read of many turns takes.
SHORT_AMOUNTS = RAINFALLS + ["1534.71", "1590.69", "675.8", "1230.5", "0", "-5", "676",
                             ".5", "+1600", "2.5e2", "1e3", "-1.5e1", "1200"]
# Items where an amount is asked for that begin no number, each discarded
# whole and asked again; the stdio yardstick ends at the first of them.
NOT_NUMBERS = ["x1000", "abc", ".", "-", "+-5", "inf", "nan", "e5", "$", "asia", ",5"]
# What a number is glued to: letters that cannot continue it (not `e`, which
# starts an exponent), which the next turn reads as its word.
GLUED = ["x", "mm", "km", "asia", "africa", "abc", "oseania"]
UNKNOWN_WORDS = ["Asia", "ASIA", "asi", "asian", "oceania", "europe1", "africa$", "x",
                 "\xb4\xeb\xb7\xfa", "\xbe\xc6\xbd\xc3\xbe\xc6", "amerika", "eur"]


def short_amount(rng):
    if rng.random() < 0.6:
        return rng.choice(SHORT_AMOUNTS)
    return "%.1f" % rng.uniform(0, 2000)


def long_amount(rng):
    """An amount of 17 to 40 digits and more than 16 bytes: by a rainfall
    with a far digit that tips it, or any value written out long, with
    leading zeros, or digits with an exponent."""
    digits = rng.randrange(17, 41)
    form = rng.randrange(4)
    if form == 0:
        whole, fraction = rng.choice(RAINFALLS).split(".")
        if rng.random() < 0.5:
            fraction += "0" * (digits - len(whole) - len(fraction) - 2)
            fraction += "%02d" % rng.randrange(1, 100)
        else:
            fraction = str(int(fraction) - 1) + "9" * (digits - len(whole) - 1)
        return whole + "." + fraction[:digits - len(whole)]
    if form == 1:
        whole = str(rng.randrange(0, 2000))
        fraction = "".join(rng.choice("0123456789") for _ in range(digits - len(whole)))
        return ("-" if rng.random() < 0.1 else "") + whole + "." + fraction
    if form == 2:
        value = rng.choice(RAINFALLS + ["1200", "7.5", "0.5"])
        return "0" * (digits - len(value.replace(".", ""))) + value
    mantissa = rng.choice("123456789") + "".join(
        rng.choice("0123456789") for _ in range(digits - 1))
    return mantissa + "e-" + str(digits - rng.randrange(1, 5))


def overlong_word(rng):
    """A word longer than a lane's eight bytes or than the 32 a reader
    keeps, up to 200 bytes (the stdio yardstick reads up to 255)."""
    length = rng.choice([9, 16, 31, 32, 33, 40, 64, 200, rng.randrange(9, 201)])
    stem = rng.choice(NAMES + ["x", "\xb4\xeb\xb7\xfa"])
    return (stem * (length // len(stem) + 1))[:length]


def tidy_turn(rng):
    return rng.choice(NAMES) + " " + short_amount(rng)


def shape_taken(rng, turns):
    """Known names and short amounts: turns that the reads of many turns
    all take."""
    return [tidy_turn(rng) for _ in range(turns)]


def not_numbers(share):
    """A `share` of the turns first give an amount that is no number,
    then one that is."""
    def shape(rng, turns):
        return [rng.choice(NAMES) + " " + rng.choice(NOT_NUMBERS) + " " + short_amount(rng)
                if rng.random() < share else tidy_turn(rng) for _ in range(turns)]
    return shape


def shape_glued(rng, turns):
    """Every other amount glued to a word (`1550x`), which is the next
    turn's word: two turns, the second with a short amount."""
    lines = []
    left = turns
    while left > 0:
        if left >= 2:
            amount = short_amount(rng)
            while amount.lstrip("+-") == "0":
                # `0x` would be a hexadecimal prefix to the C library's scanf.
                amount = short_amount(rng)
            lines.append("%s %s%s %s" % (rng.choice(NAMES), amount, rng.choice(GLUED),
                                         short_amount(rng)))
            left -= 2
        else:
            lines.append(tidy_turn(rng))
            left -= 1
    return lines


def long_amounts(share):
    """A `share` of the amounts longer than 16 bytes."""
    def shape(rng, turns):
        return [rng.choice(NAMES) + " " + long_amount(rng) if rng.random() < share
                else tidy_turn(rng) for _ in range(turns)]
    return shape


def shape_words(rng, turns):
    """Known names, unknown words and overlong ones, a third each."""
    lines = []
    for _ in range(turns):
        pick = rng.randrange(3)
        word = (rng.choice(NAMES) if pick == 0 else rng.choice(UNKNOWN_WORDS) if pick == 1
                else overlong_word(rng))
        lines.append(word + " " + short_amount(rng))
    return lines


def shape_crlf_tabs(rng, turns):
    """Tidy turns on CR LF lines, their items apart by tabs and spaces."""
    gaps = ["\t", " \t", "\t\t", "  ", "\t "]
    return [rng.choice(["", "\t", " "]) + rng.choice(NAMES) + rng.choice(gaps)
            + short_amount(rng) + rng.choice(["", "\t", " "]) + "\r" for _ in range(turns)]


# Each shape: its name, its maker, and whether every amount in it is a
# number, so that the stdio yardstick reads it whole.
SHAPES = (
    ("taken", shape_taken, True),
    ("bad-1%", not_numbers(0.01), False),
    ("bad-10%", not_numbers(0.10), False),
    ("bad-50%", not_numbers(0.50), False),
    ("glued", shape_glued, True),
    ("long-half", long_amounts(0.5), True),
    ("long-all", long_amounts(1.0), True),
    ("words", shape_words, True),
    ("crlf-tabs", shape_crlf_tabs, True),
)
SHAPE_NAMES = [name for name, _, _ in SHAPES]


def generate_shape(name, turns, path):
    """Writes `turns` turns of the shape, the same bytes for the same
    arguments; the last turn ends the dialogue."""
    maker = {shape_name: shape for shape_name, shape, _ in SHAPES}[name]
    rng = random.Random("bench-shape-" + name)
    lines = maker(rng, turns - 1) + ["$ 0" + ("\r" if name == "crlf-tabs" else "")]
    with open(path, "wb") as f:
        for start in range(0, len(lines), 65536):
            f.write(("\n".join(lines[start:start + 65536]) + "\n").encode("latin-1"))


def path_builds(bin_folder, taken_labels=()):
    """The copies of rainfind that the benchmark build makes for each path
    of its reads of many turns (bin/paths/NAME/rainfind), as (label, folder)
    pairs labelled by the path, less those whose label is taken."""
    paths = os.path.join(bin_folder, "paths")
    if not os.path.isdir(paths):
        return []
    return [(name, os.path.join(paths, name)) for name in sorted(os.listdir(paths))
            if name not in taken_labels and os.path.isfile(os.path.join(paths, name, "rainfind"))]


def stdio_reads_whole(name):
    return {shape_name: whole for shape_name, _, whole in SHAPES}[name]
