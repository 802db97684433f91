"""A program in a real terminal, typed at and read back as a person would.

Shared by the terminal tests: tmux runs the command in a pane of its own
server, whose socket is removed with it, `type` sends keys only once the
expected prompt is the last line on the screen, and `lines` reads the
screen back in UTF-8.
"""

import os
import shutil
import subprocess
import tempfile
import time

SKIPPED = 77

# The programs' texts as a UTF-8 screen shows them, trailing spaces dropped.
NAME_PROMPT = "대륙이름을 입력하시오>"
AMOUNT_PROMPT = "강수량을 입력하시오>"
CODE_PROMPT = "대륙코드를 입력하시오>"
NO_SUCH = "그런 대륙은 존재하지 않습니다."
BAD = "값을 잘못 입력하셨습니다."

# For each program: what is typed at which prompt, and the lines the screen
# shows afterwards.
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
    """One tmux server, on a socket of its own in a folder of its own, with
    `command` in its pane, started in `cwd` if given. close() ends the
    server and removes the folder, socket and all."""

    def __init__(self, command, name, cwd=None):
        self.folder = tempfile.mkdtemp(prefix="tmux-%s-" % name)
        self.socket = os.path.join(self.folder, "socket")
        start = ["new-session", "-d", "-x", "100", "-y", "30"]
        if cwd is not None:
            start += ["-c", cwd]
        # The pane must outlive a command that ends at once, or the server
        # goes with it before the screen is read.
        try:
            self.tmux(["-u", "start-server", ";", "set-option", "-g", "remain-on-exit", "on",
                       ";"] + start + [command])
        except BaseException:
            self.close()
            raise

    def tmux(self, arguments):
        return subprocess.run(["tmux", "-S", self.socket] + arguments, check=True,
                              capture_output=True, text=True).stdout

    def lines(self):
        """The screen's lines that hold something, without tmux's own note
        that the command has ended."""
        screen = self.tmux(["capture-pane", "-p", "-S", "-"])
        return [line.rstrip() for line in screen.splitlines()
                if line.strip() and not line.startswith("Pane is dead")]

    def rows(self):
        """The screen's rows down to the last that holds something, blank
        ones kept, without tmux's note that the command has ended: where a
        line end too many shows."""
        screen = self.tmux(["capture-pane", "-p", "-S", "-"])
        rows = [line.rstrip() for line in screen.splitlines()
                if not line.startswith("Pane is dead")]
        while rows and not rows[-1]:
            rows.pop()
        return rows

    def wait_until(self, done, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if done(self.lines()):
                return True
            time.sleep(0.05)
        return False

    def wait_for_prompt(self, prompt, seconds=10):
        return self.wait_until(lambda lines: bool(lines) and lines[-1] == prompt, seconds)

    def type(self, text):
        self.tmux(["send-keys", "-l", "--", text])
        self.tmux(["send-keys", "Enter"])

    def press(self, *keys):
        self.tmux(["send-keys"] + list(keys))

    def answer(self, answers):
        """Types each answer once its prompt shows; an answer given as a tuple
        is a list of keys to press. None, or what went wrong and the screen."""
        for prompt, answer in answers:
            if not self.wait_for_prompt(prompt):
                return ["the prompt %r never showed; the screen:" % prompt] + self.lines()
            if isinstance(answer, tuple):
                self.press(*answer)
            else:
                self.type(answer)
        return None

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.folder, ignore_errors=True)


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
