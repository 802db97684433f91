#!/usr/bin/env python3
"""Talks to a Windows program on a real console, as a person would.

Under tmux, wine gives a program started in the pane a console of its own
(conhost), whose code page is 437 in a UTF-8 locale: the console a program
started from Explorer has alone. There the dialogue ends with a line that
a key closes the window, and the program waits for that key. Started
through `cmd /c`, the program shares the console with cmd and its screen
ends where the dialogue ends. A file named on the command line, as
Explorer names one dropped on a program, is read in place of the keyboard
in a window that waits all the same; so does a window whose program
refuses its command line, its one line of error shown. Each case types its
answers once their prompts show and compares the whole screen, the exit
status included.
Exits 77 (skipped) when tmux or wine is missing or cannot run here.

    python3 tests/windows/console_dialogue.py --windows build/windows/bin \\
        --prefix build/windows/wine-prefix CASE
"""

import os
import pathlib
import shlex
import shutil
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "terminal"))
from tmux_screen import (BAD, CODE_PROMPT, DIALOGUES, NAME_PROMPT,  # noqa: E402
                         NO_SUCH, SKIPPED, Terminal)
from wine_prefix import case_arguments, find_wine, why_wine_cannot_run  # noqa: E402

CTRL_Z_ENTER = ("C-z", "Enter")
ANY_LINE = None  # a line the console draws itself, such as the echo of a character it cannot show
KEY_CLOSES_WINDOW = "아무 키나 누르면 창이 닫힙니다."

# How a case starts its program: on a console of its own, or through cmd,
# which shares its console (and may switch it to UTF-8 first).
ALONE, THROUGH_CMD, THROUGH_CMD_UTF8 = "alone", "cmd", "cmd-utf8"

# Each case: the program, how it is started, what is typed at which prompt,
# and the screen the dialogue leaves.
CASES = {
    name: (name, ALONE) + DIALOGUES[name] for name in DIALOGUES
}
CASES.update({
    "korean-word": ("rainsum", ALONE,
                    [(NAME_PROMPT, "아시아"), (NAME_PROMPT, "$")],
                    [NAME_PROMPT + " 아시아", NO_SUCH, "총 강수량=    0.00",
                     NAME_PROMPT + " $", NO_SUCH, "총 강수량=    0.00"]),
    # Code page 949 has no emoji: it arrives as bytes that are no number.
    "emoji": ("popsum", ALONE,
              [(CODE_PROMPT, "\U0001F600"), (CODE_PROMPT, "2")],
              [ANY_LINE, BAD, CODE_PROMPT + " 2", "총 인구수=  203.40"]),
    "ctrl-z": ("rainsum", ALONE,
               [(NAME_PROMPT, "asia"), (NAME_PROMPT, CTRL_Z_ENTER)],
               [NAME_PROMPT + " asia", "총 강수량= 3125.40", NAME_PROMPT + " ^Z"]),
    "shared-console": ("popsum", THROUGH_CMD) + DIALOGUES["popsum"],
    "chcp-65001": ("rainfind", THROUGH_CMD_UTF8) + DIALOGUES["rainfind"],
    # The file's answers are not echoed: each answer follows its prompt.
    "dropped-file": ("rainsum", ALONE, [],
                     [NAME_PROMPT + " 총 강수량= 3125.40", NAME_PROMPT + " " + NO_SUCH,
                      "총 강수량=    0.00"]),
    "refused-in-window": ("rainfind", ALONE, [],
                          ["rainfind: cannot open '없는 파일.txt': No such file or directory; "
                           "try 'rainfind --help'"]),
})

# The words after the program's name, "{folder}" a folder of the test's own
# as a Windows program names it; and the exit status, where it is not 0.
WORDS = {
    "dropped-file": ["{folder}\\강수 자료.txt"],
    "refused-in-window": ["없는 파일.txt"],
}
STATUS = {"refused-in-window": 2}
DROPPED_FILE = ("강수 자료.txt", b"asia\r\n$\r\n")


def shell_command(wine, program, start, env, words=()):
    command = " ".join(shlex.quote(word) for word in [wine, program] + list(words))
    if start != ALONE:
        windows_path = "Z:" + program.replace("/", "\\")
        switch = "chcp 65001 >nul & " if start == THROUGH_CMD_UTF8 else ""
        command = "%s cmd /c '%s%s'" % (wine, switch, windows_path)
    variables = " ".join("%s=%s" % (name, env[name]) for name in ("WINEPREFIX", "WINEDEBUG"))
    # Without susp undef the terminal turns Ctrl+Z into a stop signal.
    return "stty susp undef; LC_ALL=C.UTF-8 %s %s; echo \"exit status $?\"" % (variables, command)


def matches(screen, expected):
    return len(screen) == len(expected) and all(
        want is ANY_LINE or got == want for got, want in zip(screen, expected))


def ended(lines):
    return bool(lines) and lines[-1].startswith("exit status")


def shown(screen, expected):
    return "\n".join(screen) + "\nexpected the screen:\n" + "\n".join(
        "(any line)" if line is ANY_LINE else line for line in expected)


def run_case(terminal, start, answers, expected, status):
    """None when the screens are right, else what was wrong and the screen."""
    trouble = terminal.answer(answers)
    if trouble:
        return "\n".join(trouble)
    if start == ALONE:
        # The window stays: the closing line shows, and a second later the
        # program still waits. A key then ends it.
        held = expected + [KEY_CLOSES_WINDOW]
        terminal.wait_until(lambda lines: ended(lines) or (bool(lines) and lines[-1] == held[-1]))
        time.sleep(1)
        screen = terminal.lines()
        print("\n".join(screen) + "\n(a key is pressed)")
        if not matches(screen, held):
            return "the window did not wait for a key:\n" + shown(screen, held)
        terminal.press("Space")
        expected = held
    expected = expected + ["exit status %d" % status]
    terminal.wait_until(ended)
    screen = terminal.lines()
    print("\n".join(screen))
    if not matches(screen, expected):
        return shown(screen, expected)
    return None


def main():
    args, prefix, env = case_arguments(__doc__.splitlines()[0], CASES)
    wine = find_wine()
    reason = ("tmux is not installed (Debian package tmux)" if shutil.which("tmux") is None
              else why_wine_cannot_run(wine, prefix, env))
    if reason:
        print("skipped: " + reason)
        return SKIPPED
    program_name, start, answers, expected = CASES[args.case]
    program = os.path.abspath(os.path.join(args.windows, program_name + ".exe"))
    with tempfile.TemporaryDirectory() as folder:
        name, content = DROPPED_FILE
        pathlib.Path(folder, name).write_bytes(content)
        windows_folder = "Z:" + folder.replace("/", "\\")
        words = [word.format(folder=windows_folder) for word in WORDS.get(args.case, [])]
        terminal = Terminal(shell_command(wine, program, start, env, words), "console-test",
                            cwd=folder)
        try:
            trouble = run_case(terminal, start, answers, expected, STATUS.get(args.case, 0))
        finally:
            terminal.close()
    if trouble:
        print(trouble)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
