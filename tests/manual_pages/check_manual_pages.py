#!/usr/bin/env python3
"""Renders every installed manual page and checks what a reader sees.

Installs the build into a fresh prefix, runs each program on a short
dialogue to learn its texts, and renders each of its pages (English and
Korean) with `man -l` in a UTF-8 locale at three widths. At each width:

- each text the program writes stands in the page exactly, in quotation
  marks so that its spaces show; the page renders without warnings and
  names the build's encoding;
- no line is wider than the page (a Korean character takes two columns),
  the header and the footer keep their fields apart, the footer has the
  release's date, no word is broken at a hyphen (EUC-KR, UTF-8, the
  packages, case-sensitively) nor hyphenated, and no continent is broken
  from its code (2 america, europe (3));
- each table keeps two spaces or more between its columns;
- the Korean pages put one space between sentences and none before a
  parenthesis, as Korean is written;
- every command the page tells the reader to run is in SEE ALSO;
- the examples are what the program does: the pipe example's command is
  run and its output compared line for line, and the console example is
  replayed through a pipe; in popsum's page, the example of digits glued
  to other characters does leave the rest for a next turn.

Exits 77 (skipped) when man cannot render a UTF-8 page here.

    python3 tests/manual_pages/check_manual_pages.py --build build/release \\
        --component programs --programs build/release/bin --encoding EUC-KR \\
        --version 1.1.0 --date 2027-01-02
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

SKIPPED = 77
WIDTHS = (60, 80, 120)
# Input that makes each program write every text it has but one or two.
DIALOGUES = {
    "popsum": b"-1 x 0",
    "rainsum": b"asia Asia $",
    "rainfind": b"asia lots 1550 $ 0",
}
PAGES = ("share/man/man1/%s.1.gz", "share/man/ko/man1/%s.1.gz")
MANUAL = "continent-dialogues"
CONTINENTS = ("asia", "africa", "america", "europe", "oseania")
TABLES = ("TABLE", "표")
# Tools a page may tell the reader to run; a page that names one lists it
# in SEE ALSO. Shell built-ins that feed the examples need no entry.
TOOLS = ("cat", "iconv", "luit", "rlwrap", "stty")
BUILT_INS = ("echo", "printf")
SEE_ALSO = ("SEE ALSO", "같이 보기")
EXAMPLES = ("EXAMPLES", "예")


def columns(line):
    """The width of a line on a terminal: two for wide East Asian characters,
    none for combining marks, one for the rest (ambiguous ones included, as
    in a UTF-8 locale that is not East Asian)."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else
               0 if unicodedata.combining(c) else 1 for c in line)


def render(page, width):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH=str(width))
    done = subprocess.run(["man", "--warnings", "-l", str(page)], env=env,
                          capture_output=True, timeout=60)
    return done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def why_not_runnable(scratch):
    """None when man renders a UTF-8 page here; else why not."""
    if shutil.which("man") is None:
        return "man is not installed (Debian package man-db)"
    probe = pathlib.Path(scratch) / "probe.1"
    probe.write_text(".TH PROBE 1\n.SH NAME\nprobe \\- 가\n", encoding="utf-8")
    shown, _ = render(probe, 80)
    if "가" not in shown:
        return "man cannot render UTF-8 pages here (Debian packages man-db and groff-base)"
    return None


def run(program, stdin, encoding):
    out = subprocess.run([program], input=stdin, capture_output=True, timeout=60).stdout
    return out.decode("euc-kr" if encoding == "EUC-KR" else "utf-8")


def texts_of(program, encoding):
    """The pieces a program writes: its lines, and its prompts on their own."""
    text = run(program, DIALOGUES[os.path.basename(program)], encoding)
    return sorted(set(piece for piece in re.split(r"(?<=> )|\n", text) if piece))


def sections(shown):
    """The page's sections below its header: each heading with its lines.
    The footer comes last, as a heading with no lines."""
    found, heading = {}, None
    for line in shown.splitlines()[1:]:
        if line.strip() and not line[0].isspace():
            heading = line.strip()
            found[heading] = []
        elif heading is not None:
            found[heading].append(line)
    return found


def blocks(lines):
    """The indented runs of lines in a section, deeper than its prose."""
    prose = min((len(l) - len(l.lstrip()) for l in lines if l.strip()), default=0)
    runs, current = [], []
    for line in lines + [""]:
        if line.strip() and len(line) - len(line.lstrip()) > prose:
            current.append(line)
        elif current:
            indent = min(len(l) - len(l.lstrip()) for l in current)
            runs.append([l[indent:].rstrip() for l in current])
            current = []
    return runs


def prose_lines(parts):
    """Each section's lines at its own indent, the indented blocks (examples,
    tables) left out."""
    for lines in parts.values():
        prose = min((len(l) - len(l.lstrip()) for l in lines if l.strip()), default=0)
        yield [l.strip() for l in lines if l.strip() and len(l) - len(l.lstrip()) == prose]


def table_problems(parts):
    """Every row of a table splits at its runs of two spaces or more into as
    many fields as the table's header."""
    found = []
    for heading in TABLES:
        for block in blocks(parts.get(heading, [])):
            fields = len(re.split(r" {2,}", block[0].strip()))
            for row in block[1:]:
                if len(re.split(r" {2,}", row.strip())) != fields:
                    found.append("table row without two spaces between its %d columns: %r"
                                 % (fields, row))
    return found


def korean_problems(parts):
    found = []
    for lines in prose_lines(parts):
        text = " ".join(lines)
        for gap in re.findall(r"\S[.?!][\u201d)]* {2,}\S", text):
            found.append("two spaces between sentences: %r" % gap)
        for before in re.findall(r"\S+ \(", text):
            found.append("a space before a parenthesis: %r" % before)
    return found


def layout_problems(shown, name, version, date):
    found = []
    lines = [line for line in shown.splitlines() if line.strip()]
    page_width = columns(lines[0])
    for line in shown.splitlines():
        if columns(line) > page_width:
            found.append("%d columns, wider than the page's %d: %r"
                         % (columns(line), page_width, line.strip()))
    title = re.escape("%s(1)" % name.upper())
    if not re.fullmatch(r"%s +%s +%s" % (title, re.escape(MANUAL), title), lines[0]):
        found.append("header is not title, manual, title: %r" % lines[0])
    if not re.fullmatch(r"%s +%s +%s" % (re.escape(version), re.escape(date), title), lines[-1]):
        found.append("footer is not version, release date %s, title: %r" % (date, lines[-1]))
    continent = "|".join(CONTINENTS)
    for first, second in zip(shown.splitlines(), shown.splitlines()[1:]):
        first, second = first.rstrip(), second.strip()
        joined = first + "\u23ce" + second
        if re.search(r"\w-$", first) and re.match(r"\w", second):
            found.append("a word broken at a hyphen: %r" % joined)
        if (re.search(r"(?<![\w.])[0-4]$", first) and re.match(r"(%s)\b" % continent, second)
                or re.search(r"\b(%s)$" % continent, first) and re.match(r"\([0-4]\)", second)):
            found.append("a continent broken from its code: %r" % joined)
    return found


def see_also_problems(parts, name):
    see_also = " ".join(line for heading in SEE_ALSO if heading in parts
                        for line in parts[heading])
    body = "\n".join(line for heading, lines in parts.items() if heading not in SEE_ALSO
                     for line in lines)
    named = set(tool for tool in TOOLS
                if re.search(r"(?<![A-Za-z0-9_-])%s(?![A-Za-z0-9_-])" % tool, body))
    for block in example_blocks(parts):
        command, _ = split_example(block)
        if command:
            named |= set(stage.split()[0] for stage in command.split("|") if stage.split())
    named -= set(BUILT_INS) | {name}
    return ["uses %s but SEE ALSO does not list %s(1)" % (tool, tool)
            for tool in sorted(named) if "%s(1)" % tool not in see_also]


def example_blocks(parts):
    return [block for heading in EXAMPLES if heading in parts
            for block in blocks(parts[heading])]


def split_example(block):
    """A pipe example's command (its continued lines joined) and its output
    rows; no command for a console example."""
    if not block[0].startswith("$ "):
        return None, block
    command, rows = block[0][2:], block[1:]
    while command.endswith("|") and rows:
        command, rows = command + " " + rows[0].strip(), rows[1:]
    return command, rows


def example_problems(parts, program, encoding, texts):
    found = []
    prompts = [text for text in texts if text.endswith("> ")]
    env = dict(os.environ, LC_ALL="C.UTF-8",
               PATH=os.path.dirname(program) + os.pathsep + os.environ["PATH"])
    for block in example_blocks(parts):
        command, rows = split_example(block)
        if command:
            # cat -E ends each line with $; a row without it goes on in the
            # next, broken at a space that the page does not show.
            shown = "\n".join(rows).replace("$\n", "$\0").replace("\n", " ").split("\0")
            done = subprocess.run(["sh", "-c", command], env=env, capture_output=True,
                                  timeout=60)
            real = done.stdout.decode("utf-8", "replace").splitlines()
            if shown != real:
                found.append("pipe example %r shows %r, the program writes %r"
                             % (command, shown, real))
            continue
        # A console example: the answers follow their prompts, echoed.
        answers = [row.split("> ", 1)[1] for row in rows if "> " in row]
        out = run(program, "".join(a + "\n" for a in answers).encode(), encoding)
        screen = re.sub("|".join(map(re.escape, prompts)),
                        lambda m: m.group(0) + (answers.pop(0) + "\n" if answers else ""), out)
        real = [line.rstrip() for line in screen.splitlines()]
        if rows != real:
            found.append("console example shows %r, the program writes %r" % (rows, real))
    return found


def glued_problems(shown, program, encoding, bad_value):
    """In popsum's page, an example such as -5abc must really leave abc for
    another turn, which popsum only takes after a negative code."""
    found = []
    for glued in set(re.findall(r"(?<![\w.+-])-?\d+[a-z]+(?![A-Za-z])", shown)):
        out = run(program, glued.encode(), encoding)
        if bad_value not in out:
            found.append("%s does not leave its rest for a next turn: %r" % (glued, out))
    return found


def problems_in(page, width, program, texts, encoding, version, date):
    shown, warnings = render(page, width)
    name = os.path.basename(program)
    found = []
    if warnings:
        found.append("warnings: " + warnings.strip())
    for text in texts:
        if "\u201c%s\u201d" % text not in shown:
            found.append("does not show \u201c%s\u201d" % text)
    if encoding not in shown:
        found.append("never names the encoding %s" % encoding)
    if encoding == "UTF-8" and "luit" in shown:
        found.append("advises luit to a build that writes UTF-8")
    parts = sections(shown)
    found += layout_problems(shown, name, version, date)
    found += table_problems(parts)
    if "/ko/" in str(page):
        found += korean_problems(parts)
    found += see_also_problems(parts, name)
    found += example_problems(parts, program, encoding, texts)
    if name == "popsum":
        bad_value = [text for text in texts if text.startswith("값을")][0].rstrip("\n")
        found += glued_problems(shown, program, encoding, bad_value)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--build", required=True)
    parser.add_argument("--component", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--encoding", required=True, choices=("EUC-KR", "UTF-8"))
    parser.add_argument("--version", required=True)
    parser.add_argument("--date", required=True, help="the release's date, YYYY-MM-DD")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        reason = why_not_runnable(scratch)
        if reason:
            print("skipped: " + reason)
            return SKIPPED
        prefix = pathlib.Path(scratch) / "prefix"
        subprocess.run([args.cmake, "--install", args.build, "--prefix", str(prefix),
                        "--component", args.component],
                       check=True, stdout=subprocess.DEVNULL)
        # Every program installed has its dialogue here, so that no page
        # goes unchecked.
        installed = sorted(page.name[:-len(".1.gz")]
                           for page in (prefix / os.path.dirname(PAGES[0])).glob("*.1.gz"))
        failed = 0
        if installed != sorted(DIALOGUES):
            print("the pages installed are of %s; the dialogues here are of %s"
                  % (", ".join(installed), ", ".join(sorted(DIALOGUES))))
            failed += 1
        for name in (name for name in DIALOGUES if name in installed):
            program = os.path.abspath(os.path.join(args.programs, name))
            texts = texts_of(program, args.encoding)
            for pattern in PAGES:
                page = prefix / (pattern % name)
                for width in WIDTHS:
                    problems = problems_in(page, width, program, texts, args.encoding,
                                           args.version, args.date)
                    where = "%s at %d columns" % (page.relative_to(prefix), width)
                    print("%s: %s" % (where, "\n    ".join(problems) or "as it should be"))
                    failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
