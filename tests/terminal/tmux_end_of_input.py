#!/usr/bin/env python3
"""Ends a program's dialogue in a real terminal, and checks the line end
that closes it.

Runs an interactive shell in tmux (under `luit -encoding EUC-KR` when the
program writes EUC-KR) and in it the program four ways, three of them
with its input ending right after a prompt:

- typed at to its end: its last answer must be followed by the shell's
  prompt on the very next row, no blank row between (the program adds no
  line end after the one that ends its last answer);
- typed at: one answer, then Ctrl-D at the next prompt;
- fed by a pipe: after both, the shell's prompt must be on the row right
  below the program's prompt, neither after it on its row nor a blank row
  further down (exactly one line end added);
- typed at, with its output sent to a file: the file must hold exactly
  what a pipe gets from the same input, with no line end added.

Prints the screen. Exits 77 (skipped) when tmux, bash or luit cannot run
here.

    python3 tests/terminal/tmux_end_of_input.py PROGRAM KIND [--encoding UTF-8]
"""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

from tmux_screen import (AMOUNT_PROMPT, CODE_PROMPT, DIALOGUES, NAME_PROMPT, SKIPPED,
                         Terminal, why_not_runnable)

SHELL_PROMPT = "shell$"
# For each program: one answer, and the prompt it is left at afterwards.
ENDS = {
    "popsum": ("-1", CODE_PROMPT),
    "rainsum": ("asia", NAME_PROMPT),
    "rainfind": ("asia", AMOUNT_PROMPT),
}


def shell_command(encoding):
    shell = ("env PS1=%s HISTFILE=/dev/null LC_ALL=C.UTF-8 bash --norc --noprofile -i"
             % shlex.quote(SHELL_PROMPT + " "))
    if encoding == "EUC-KR":
        return "LC_ALL=C.UTF-8 luit -encoding EUC-KR " + shell
    return shell


def shell_prompts(lines):
    return sum(line.count(SHELL_PROMPT) for line in lines)


def in_shell(terminal, command, answers=()):
    """Runs a command line at the shell's prompt, answers it, and waits for
    the shell's next prompt (one more on the screen than before, at the end
    of the last line, glued or not). The screen's rows then, blank ones
    kept."""
    before = shell_prompts(terminal.lines())
    terminal.type(command)
    trouble = terminal.answer(answers)
    terminal.wait_until(lambda lines: shell_prompts(lines) > before and
                        lines[-1].endswith(SHELL_PROMPT))
    return trouble, terminal.rows()


def own_line_trouble(rows, last):
    """None when the shell's prompt stands alone on the row right below the
    one that ends with `last`: one line end closed the dialogue."""
    if len(rows) >= 2 and rows[-1] == SHELL_PROMPT and rows[-2].endswith(last):
        return None
    return ["expected a row ending with %r, then %r alone on the next; the last rows: %r"
            % (last, SHELL_PROMPT, rows[-3:])]


def file_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return None


def end_four_ways(terminal, program, kind, encoding, written, piped):
    """What went wrong, if anything, in the four ends."""
    answer, left_at = ENDS[kind]
    first_prompt = CODE_PROMPT if kind == "popsum" else NAME_PROMPT
    if not terminal.wait_for_prompt(SHELL_PROMPT):
        return ["the shell never showed its prompt; the screen:"] + terminal.lines()
    trouble = []
    answers, shown = DIALOGUES[kind]
    problem, rows = in_shell(terminal, program, answers)
    trouble += (problem or []) + (own_line_trouble(rows, shown[-1]) or [])

    problem, rows = in_shell(terminal, program, [(first_prompt, answer), (left_at, ("C-d",))])
    trouble += (problem or []) + (own_line_trouble(rows, left_at) or [])

    _, rows = in_shell(terminal, "printf %%s %s | %s" % (shlex.quote(answer), program))
    trouble += own_line_trouble(rows, left_at) or []

    # Nothing shows the prompts here: each key waits until the file holds
    # what it answers.
    prompt_bytes = (left_at + " ").encode(encoding)
    before = shell_prompts(terminal.lines())
    terminal.type("%s > %s" % (program, shlex.quote(written)))
    terminal.type(answer)
    terminal.wait_until(lambda _: file_bytes(written) == piped)
    terminal.press("C-d")
    terminal.wait_until(lambda lines: shell_prompts(lines) > before)
    in_file = file_bytes(written)
    if in_file != piped or not in_file.endswith(prompt_bytes):
        trouble.append("the file holds %r where a pipe gets %r, ending with the prompt"
                       % (in_file, piped))
    return trouble


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("kind", choices=sorted(ENDS))
    parser.add_argument("--encoding", default="EUC-KR")
    args = parser.parse_args()
    reason = why_not_runnable(args.encoding)
    if reason is None and shutil.which("bash") is None:
        reason = "bash is not installed (Debian package bash)"
    if reason:
        print("skipped: " + reason)
        return SKIPPED
    program = os.path.abspath(args.program)
    answer = ENDS[args.kind][0]
    piped = subprocess.run([program], input=(answer + "\n").encode(), capture_output=True,
                           timeout=60).stdout
    with tempfile.TemporaryDirectory() as scratch:
        terminal = Terminal(shell_command(args.encoding), "end-of-input")
        try:
            trouble = end_four_ways(terminal, shlex.quote(program), args.kind, args.encoding,
                                     os.path.join(scratch, "written"), piped)
            screen = terminal.lines()
        finally:
            terminal.close()
    print("\n".join(screen + trouble))
    return 1 if trouble else 0


if __name__ == "__main__":
    sys.exit(main())
