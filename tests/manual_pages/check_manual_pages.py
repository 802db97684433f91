#!/usr/bin/env python3
"""Renders every installed manual page and finds the program's texts in it.

Installs the build into a fresh prefix, runs each program on a short
dialogue to learn its texts, and renders each of its pages (English and
Korean) with `man -l` in a UTF-8 locale at two widths. Each text must stand
in the page exactly, in quotation marks so that its spaces show, and the
page must render without warnings and name the build's encoding. Exits 77
(skipped) when man cannot render a UTF-8 page here.

    python3 tests/manual_pages/check_manual_pages.py --build build/release \\
        --programs build/release/bin --encoding EUC-KR
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
WIDTHS = (60, 120)
# Input that makes each program write every text it has but one or two.
DIALOGUES = {
    "popsum": b"-1 x 0",
    "rainsum": b"asia Asia $",
    "rainfind": b"asia lots 1550 $ 0",
}
PAGES = ("share/man/man1/%s.1.gz", "share/man/ko/man1/%s.1.gz")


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


def texts_of(program, encoding):
    """The pieces a program writes: its lines, and its prompts on their own."""
    out = subprocess.run([program], input=DIALOGUES[os.path.basename(program)],
                         capture_output=True, timeout=60).stdout
    text = out.decode("euc-kr" if encoding == "EUC-KR" else "utf-8")
    return sorted(set(piece for piece in re.split(r"(?<=> )|\n", text) if piece))


def problems_in(page, width, texts, encoding):
    shown, warnings = render(page, width)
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
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--build", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--encoding", required=True, choices=("EUC-KR", "UTF-8"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        reason = why_not_runnable(scratch)
        if reason:
            print("skipped: " + reason)
            return SKIPPED
        prefix = pathlib.Path(scratch) / "prefix"
        subprocess.run([args.cmake, "--install", args.build, "--prefix", str(prefix)],
                       check=True, stdout=subprocess.DEVNULL)
        failed = 0
        for program in DIALOGUES:
            texts = texts_of(os.path.join(args.programs, program), args.encoding)
            for pattern in PAGES:
                page = prefix / (pattern % program)
                for width in WIDTHS:
                    problems = problems_in(page, width, texts, args.encoding)
                    name = "%s at %d columns" % (page.relative_to(prefix), width)
                    print("%s: %s" % (name, "; ".join(problems) or "every text shown"))
                    failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
