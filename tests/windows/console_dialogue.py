#!/usr/bin/env python3
"""Talks to a Windows program on a real console, as a person would.

Under tmux, wine gives a program started in the pane a console of its own
(conhost), whose code page is 437 in a UTF-8 locale. Each case types its
answers once their prompts show and compares the whole screen, the exit
status included. Exits 77 (skipped) when tmux or wine is missing or cannot
run here.

    python3 tests/windows/console_dialogue.py --windows build/windows/bin \\
        --prefix build/windows/wine-prefix CASE
"""

import argparse
import fcntl
import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "terminal"))
from tmux_screen import (BAD, CODE_PROMPT, DIALOGUES, NAME_PROMPT,  # noqa: E402
                         NO_SUCH, SKIPPED, Terminal)

CTRL_Z_ENTER = ("C-z", "Enter")
ANY_LINE = None  # a line the console draws itself, such as the echo of a character it cannot show

# Each case: the program, whether to switch the console to UTF-8 first, what
# is typed at which prompt, and the screen afterwards, before the exit status.
CASES = {
    name: (name, False) + DIALOGUES[name] for name in DIALOGUES
}
CASES.update({
    "korean-word": ("rainsum", False,
                    [(NAME_PROMPT, "아시아"), (NAME_PROMPT, "$")],
                    [NAME_PROMPT + " 아시아", NO_SUCH, "총 강수량=    0.00",
                     NAME_PROMPT + " $", NO_SUCH, "총 강수량=    0.00"]),
    # Code page 949 has no emoji: it arrives as bytes that are no number.
    "emoji": ("popsum", False,
              [(CODE_PROMPT, "\U0001F600"), (CODE_PROMPT, "2")],
              [ANY_LINE, BAD, CODE_PROMPT + " 2", "총 인구수=  203.40"]),
    "ctrl-z": ("rainsum", False,
               [(NAME_PROMPT, "asia"), (NAME_PROMPT, CTRL_Z_ENTER)],
               [NAME_PROMPT + " asia", "총 강수량= 3125.40", NAME_PROMPT + " ^Z"]),
    "chcp-65001": ("rainfind", True) + DIALOGUES["rainfind"],
})


def find_wine():
    for candidate in ("wine64", "/usr/lib/wine/wine64"):
        path = shutil.which(candidate)
        if path:
            return path
    return None


def why_not_runnable(wine, prefix, env):
    """None once the wine prefix is ready and its server running; else why not."""
    if shutil.which("tmux") is None:
        return "tmux is not installed (Debian package tmux)"
    if wine is None:
        return "wine is not installed (Debian package wine64)"
    wineserver = os.path.join(os.path.dirname(os.path.realpath(wine)), "wineserver")
    if not os.access(wineserver, os.X_OK):
        wineserver = shutil.which("wineserver") or "wineserver"
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    prefix.parent.mkdir(parents=True, exist_ok=True)
    with open(str(prefix) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        # A server started here, away from the pane, is what the program in
        # the pane talks to; it ends by itself a minute after the last one.
        subprocess.run([wineserver, "-p60"], env=env, check=False, **quiet)
        ready = prefix / ".ready-for-console-tests"
        if not ready.exists():
            # A new prefix takes seconds and talks about itself: not in the pane.
            try:
                booted = subprocess.run([wine, "wineboot", "-i"], env=env, timeout=120, **quiet)
            except subprocess.TimeoutExpired:
                return "wine took over two minutes to set up a prefix in %s" % prefix
            if booted.returncode != 0:
                return "wine cannot set up a prefix in %s (wineboot exit status %d)" % (
                    prefix, booted.returncode)
            ready.touch()
    return None


def shell_command(wine, program, utf8_console, env):
    start = "%s %s" % (wine, program)
    if utf8_console:
        windows_path = "Z:" + program.replace("/", "\\")
        start = "%s cmd /c 'chcp 65001 >nul & %s'" % (wine, windows_path)
    variables = " ".join("%s=%s" % (name, env[name]) for name in ("WINEPREFIX", "WINEDEBUG"))
    # Without susp undef the terminal turns Ctrl+Z into a stop signal.
    return "stty susp undef; LC_ALL=C.UTF-8 %s %s; echo \"exit status $?\"" % (variables, start)


def matches(screen, expected):
    return len(screen) == len(expected) and all(
        want is ANY_LINE or got == want for got, want in zip(screen, expected))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windows", required=True, help="folder of the .exe files")
    parser.add_argument("--prefix", required=True, help="wine prefix to use (made if missing)")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    prefix = pathlib.Path(args.prefix).resolve()
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all")
    wine = find_wine()
    reason = why_not_runnable(wine, prefix, env)
    if reason:
        print("skipped: " + reason)
        return SKIPPED
    program_name, utf8_console, answers, expected = CASES[args.case]
    program = os.path.abspath(os.path.join(args.windows, program_name + ".exe"))
    expected = expected + ["exit status 0"]
    terminal = Terminal(shell_command(wine, program, utf8_console, env), "console-test")
    try:
        trouble = terminal.answer(answers)
        if trouble:
            print("\n".join(trouble))
            return 1
        terminal.wait_until(lambda lines: bool(lines) and lines[-1].startswith("exit status"))
        screen = terminal.lines()
    finally:
        terminal.close()
    print("\n".join(screen))
    if not matches(screen, expected):
        print("expected the screen:")
        print("\n".join("(any line)" if line is ANY_LINE else line for line in expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
