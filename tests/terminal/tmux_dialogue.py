#!/usr/bin/env python3
"""Talks to a program in a real terminal, as a person would.

Starts the program in tmux, under `luit -encoding EUC-KR` with a UTF-8
locale when the program writes EUC-KR, types each answer only once its
prompt shows on the screen, and checks that the screen reads as the
dialogue should. Exits 77 (skipped) when tmux cannot run here, or luit
cannot show EUC-KR here.

    python3 tests/terminal/tmux_dialogue.py PROGRAM KIND [--encoding UTF-8]
"""

import argparse
import os
import shutil
import subprocess
import sys

from tmux_screen import DIALOGUES, SKIPPED, Terminal

# "가" in EUC-KR, which luit shows only when it knows the encoding.
PROBE_BYTES, PROBE_SHOWN = r"\260\241", "가"


def why_not_runnable(encoding):
    """None when the tools can show this dialogue; else why not."""
    if shutil.which("tmux") is None:
        return "tmux is not installed (Debian package tmux)"
    if encoding != "EUC-KR":
        return None
    if shutil.which("luit") is None:
        return "luit is not installed (Debian package x11-utils)"
    # luit without its encoding tables passes the bytes through unread.
    try:
        terminal = Terminal("LC_ALL=C.UTF-8 luit -encoding EUC-KR printf '%s\\n'" % PROBE_BYTES,
                            "luit-probe")
    except subprocess.CalledProcessError as error:
        return "tmux cannot start a session here: %s" % error.stderr.strip()
    try:
        terminal.wait_until(bool, seconds=5)
        if PROBE_SHOWN in terminal.lines():
            return None
        return ("luit cannot show EUC-KR here: its encoding tables are missing "
                "(Debian package xfonts-encodings)")
    finally:
        terminal.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("kind", choices=sorted(DIALOGUES))
    parser.add_argument("--encoding", default="EUC-KR")
    args = parser.parse_args()
    reason = why_not_runnable(args.encoding)
    if reason:
        print("skipped: " + reason)
        return SKIPPED
    program = os.path.abspath(args.program)
    command = "LC_ALL=C.UTF-8 " + (
        "luit -encoding EUC-KR %s" % program if args.encoding == "EUC-KR" else program)
    answers, expected = DIALOGUES[args.kind]
    terminal = Terminal(command, "dialogue-test")
    try:
        trouble = terminal.answer(answers)
        if trouble:
            print("\n".join(trouble))
            return 1
        terminal.wait_until(lambda lines: lines[:len(expected)] == expected)
        screen = terminal.lines()
    finally:
        terminal.close()
    print("\n".join(screen))
    if screen[:len(expected)] != expected:
        print("expected the screen to begin with:")
        print("\n".join(expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
