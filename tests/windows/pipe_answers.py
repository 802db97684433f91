#!/usr/bin/env python3
"""Feeds a Windows program under wine through a pipe, a few bytes at a time.

Each step writes some bytes and waits for the answer they call for before
writing the next; an item ended by a CR that is the last byte so far must
be answered without a byte more. The output so far must be exactly the
bytes expected (EUC-KR, CR LF line ends), and the program must end by
itself with exit status 0 while its input is still open. The time each
answer took is printed, not judged. Exits 77 (skipped) when wine is
missing or cannot run here.

    python3 tests/windows/pipe_answers.py --windows build/windows/bin \\
        --prefix build/windows/wine-prefix CASE
"""

import os
import select
import subprocess
import sys
import tempfile
import time

from wine_prefix import SKIPPED, case_arguments, find_wine, why_wine_cannot_run

# Long enough for a slow machine; an answer held back waits for ever.
ANSWER_SECONDS = 30


def text(korean):
    return korean.replace("\n", "\r\n").encode("euc-kr")


CODE = text("대륙코드를 입력하시오> ")
NAME = text("대륙이름을 입력하시오> ")
AMOUNT = text("강수량을 입력하시오> ")
NO_SUCH = text("그런 대륙은 존재하지 않습니다. \n")
BAD = text("값을 잘못 입력하셨습니다. \n")


def population(total):
    return text("총 인구수=%8.2f \n" % total)


def rainfall(total):
    return text("총 강수량=%8.2f \n" % total)


def country(name):
    return text("국가=%s\n" % name)


# Each case: the program, the output before any input, then each step's
# bytes written and the output they call for.
CASES = {
    "popsum": ("popsum", CODE, [
        (b"-1\r", NO_SUCH + population(0) + CODE),
        (b"0\r", population(148))]),
    "rainsum": ("rainsum", NAME, [
        (b"asia\r", rainfall(3125.40) + NAME),
        (b"$\r", NO_SUCH + rainfall(0))]),
    "rainfind": ("rainfind", NAME, [
        (b"asia\r", AMOUNT),
        (b"1550\r", country("Japan") + NAME),
        (b"$\r", AMOUNT),
        (b"0\r", BAD)]),
    # The LF of a CR LF that arrives after the answer to its item is white
    # space before the next item: no answer, no prompt of its own.
    "crlf-split": ("rainsum", NAME, [
        (b"asia\r", rainfall(3125.40) + NAME),
        (b"\n", b""),
        (b"europe\r\n", rainfall(0) + NAME),
        (b"\n$\r\n", NO_SUCH + rainfall(0))]),
    # A Ctrl+Z byte ends the input wherever it stands: the word before it
    # is the last item, and nothing after it is read.
    "ctrl-z": ("rainsum", NAME, [
        (b"asia\r", rainfall(3125.40) + NAME),
        (b"as\x1aia\r$\r", NO_SUCH + rainfall(0) + NAME)]),
    "ctrl-z-first": ("rainsum", NAME, [
        (b"asia\r", rainfall(3125.40) + NAME),
        (b"\x1a$\r", b"")]),
}


class Program:
    """The program under wine, its input a pipe that stays open, its
    output a pipe read as it comes."""

    def __init__(self, command, env, errors):
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=errors)
        self.output = b""

    def read_until(self, expected, seconds):
        """True once the output is `expected`; False once it cannot become
        it or time is up."""
        deadline = time.monotonic() + seconds
        while self.output != expected:
            left = deadline - time.monotonic()
            if left <= 0 or not expected.startswith(self.output):
                return False
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 65536)
                if not chunk:
                    return False
                self.output += chunk
        return True

    def read_rest(self):
        """What else is written, once the program has ended. Wine's own
        processes may hold the pipe open, so no end of it is waited for."""
        while select.select([self.process.stdout], [], [], 0.2)[0]:
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                break
            self.output += chunk

    def write(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()


def run_case(program, env, first, steps):
    """None when every answer came in time and right; else what went wrong."""
    with tempfile.TemporaryFile() as errors:
        running = Program([find_wine(), program], env, errors)
        try:
            if not running.read_until(first, ANSWER_SECONDS):
                return "the first prompt never came: %r" % running.output
            for data, answer in steps:
                expected = running.output + answer
                sent = time.monotonic()
                running.write(data)
                if not running.read_until(expected, ANSWER_SECONDS):
                    return "after %r, expected the answer %r; the output so far: %r" % (
                        data, answer, running.output)
                if answer:
                    print("%-16r answered in %.4f s" % (data, time.monotonic() - sent))
            try:
                status = running.process.wait(ANSWER_SECONDS)
            except subprocess.TimeoutExpired:
                return "the program did not end by itself"
            running.read_rest()
            if running.output != expected:
                return "more output after the last answer: %r" % running.output[len(expected):]
            if status != 0:
                return "exit status %d" % status
        finally:
            running.close()
        errors.seek(0)
        written = errors.read()
        if written:
            return "%d bytes on standard error: %r" % (len(written), written[:160])
    return None


def main():
    args, prefix, env = case_arguments(__doc__.splitlines()[0], CASES)
    reason = why_wine_cannot_run(find_wine(), prefix, env)
    if reason:
        print("skipped: " + reason)
        return SKIPPED
    program_name, first, steps = CASES[args.case]
    program = os.path.abspath(os.path.join(args.windows, program_name + ".exe"))
    trouble = run_case(program, env, first, steps)
    if trouble:
        print(trouble)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
