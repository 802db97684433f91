#!/usr/bin/env python3
"""Talks to a program in a real terminal, as a person would.

Starts the program in tmux, under `luit -encoding EUC-KR` with a UTF-8
locale when the program writes EUC-KR, types each answer only once its
prompt shows on the screen, and checks that the screen reads as the
dialogue should. Exits 77 (skipped) when tmux or luit is missing.

    python3 tests/terminal/tmux_dialogue.py PROGRAM KIND [--encoding UTF-8]
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

SKIPPED = 77
NAME_PROMPT = "대륙이름을 입력하시오>"
AMOUNT_PROMPT = "강수량을 입력하시오>"
CODE_PROMPT = "대륙코드를 입력하시오>"
NO_SUCH = "그런 대륙은 존재하지 않습니다."
BAD = "값을 잘못 입력하셨습니다."

# What is typed at which prompt, and the screen afterwards, line by line.
DIALOGUES = {
    "popsum": ([(CODE_PROMPT, "-1"), (CODE_PROMPT, "x"), (CODE_PROMPT, "0")], [
        CODE_PROMPT + " -1", NO_SUCH, "총 인구수=    0.00",
        CODE_PROMPT + " x", BAD,
        CODE_PROMPT + " 0", "총 인구수=  148.00"]),
    "rainsum": ([(NAME_PROMPT, "asia"), (NAME_PROMPT, "Asia"), (NAME_PROMPT, "$")], [
        NAME_PROMPT + " asia", "총 강수량= 3125.40",
        NAME_PROMPT + " Asia", NO_SUCH, "총 강수량=    0.00",
        NAME_PROMPT + " $", NO_SUCH, "총 강수량=    0.00"]),
    "rainfind": ([(NAME_PROMPT, "asia"), (AMOUNT_PROMPT, "lots"), (AMOUNT_PROMPT, "1550"),
                  (NAME_PROMPT, "$"), (AMOUNT_PROMPT, "0")], [
        NAME_PROMPT + " asia", AMOUNT_PROMPT + " lots", BAD,
        AMOUNT_PROMPT + " 1550", "국가=Japan",
        NAME_PROMPT + " $", AMOUNT_PROMPT + " 0", BAD]),
}


class Terminal:
    def __init__(self, command):
        self.socket = "dialogue-test-%d" % os.getpid()
        self.tmux(["-u", "new-session", "-d", "-x", "100", "-y", "30", command])
        self.tmux(["set-option", "-g", "remain-on-exit", "on"])

    def tmux(self, arguments):
        return subprocess.run(["tmux", "-L", self.socket] + arguments, check=True,
                              capture_output=True, text=True).stdout

    def lines(self):
        screen = self.tmux(["capture-pane", "-p", "-S", "-"])
        return [line.rstrip() for line in screen.splitlines() if line.strip()]

    def wait_for_prompt(self, prompt, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            lines = self.lines()
            if lines and lines[-1] == prompt:
                return True
            time.sleep(0.05)
        return False

    def type(self, text):
        self.tmux(["send-keys", "-l", "--", text])
        self.tmux(["send-keys", "Enter"])

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("kind", choices=sorted(DIALOGUES))
    parser.add_argument("--encoding", default="EUC-KR")
    args = parser.parse_args()
    needed = ["tmux"] + (["luit"] if args.encoding == "EUC-KR" else [])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed (Debian packages tmux, x11-utils and "
              "xfonts-encodings)" % " and ".join(missing))
        return SKIPPED
    program = os.path.abspath(args.program)
    command = "LC_ALL=C.UTF-8 " + (
        "luit -encoding EUC-KR %s" % program if args.encoding == "EUC-KR" else program)
    answers, expected = DIALOGUES[args.kind]
    terminal = Terminal(command)
    try:
        for prompt, answer in answers:
            if not terminal.wait_for_prompt(prompt):
                print("the prompt %r never showed; the screen:" % prompt)
                print("\n".join(terminal.lines()))
                return 1
            terminal.type(answer)
        deadline = time.monotonic() + 10
        while terminal.lines()[:len(expected)] != expected and time.monotonic() < deadline:
            time.sleep(0.05)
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
