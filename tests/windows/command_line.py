#!/usr/bin/env python3
"""Runs a Windows program under wine with the words of a command line.

Its output and errors go to files, its input comes from a pipe. The help
(--help and /?) and the version must be written whole to standard output
with CR LF line ends and exit status 0; a file, named by a Windows path
with Korean letters and spaces in a folder of the test's own, must be read
as the same bytes on standard input are; a file that cannot be opened, an
unknown option and a second operand must each give one line on standard
error, exit status 2 and no output. Exits 77 (skipped) when wine is
missing or cannot run here.

    python3 tests/windows/command_line.py --windows build/windows/bin \\
        --prefix build/windows/wine-prefix --encoding EUC-KR --version 1.1.0 CASE
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

from wine_prefix import SKIPPED, find_wine, why_wine_cannot_run, wine_environment

# A folder and a file as a Korean user names them.
FOLDER = "자료 폴더"
FILE = "강수 자료.txt"
ANSWERS = b"asia\r\n1550\r\nafrica 0 $ 0\r\n"

CASES = ("help", "slash-help", "version", "korean-file", "missing-file", "folder",
         "unknown-option", "extra-operand")


def windows_path(path):
    """The path as a Windows program names a file of the Linux tree."""
    return "Z:" + str(path).replace("/", "\\")


def run(wine, env, program, words, data=b""):
    """Output, errors and exit status. Files, not pipes, take the output:
    wine's own processes would hold a pipe open after the program ends."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run([wine, program] + words, input=data, stdout=out, stderr=err,
                              timeout=120, env=env)
        out.seek(0)
        err.seek(0)
        return out.read(), err.read(), done.returncode


def check_help(got, name, encoding):
    """What is wrong with a help text, if anything."""
    trouble = []
    try:
        text = got.decode(encoding)
    except UnicodeDecodeError as error:
        return ["the help is not %s: %s" % (encoding, error)]
    if text.count("\n") != text.count("\r\n"):
        trouble.append("a line of the help does not end in CR LF")
    text = text.replace("\r\n", "\n")
    for part in ("사용법: %s [파일]\n" % name, "\nUsage: %s [FILE]\n" % name,
                 "  /?         --help와 같습니다.\n", "  /?         the same as --help\n"):
        if part not in text:
            trouble.append("the help lacks %r" % part)
    if not text.startswith("사용법: "):
        trouble.append("the help does not begin with its Korean usage line")
    return trouble


def run_case(case, wine, env, programs, encoding, version, folder):
    """What went wrong, if anything."""
    program = str(programs / "rainfind.exe")
    inside = folder / FOLDER
    inside.mkdir()
    (inside / FILE).write_bytes(ANSWERS)
    named = windows_path(inside / FILE)
    text_of = (lambda text: text.replace("\n", "\r\n").encode(encoding))
    refused = {
        "missing-file": ([windows_path(inside / "없는 파일.txt")],
                         "cannot open '%s': No such file or directory"
                         % windows_path(inside / "없는 파일.txt")),
        "folder": ([windows_path(inside)], "cannot open '%s': Is a directory"
                   % windows_path(inside)),
        "unknown-option": (["--bogus"], "unknown option '--bogus'"),
        "extra-operand": ([named, "b.txt"], "extra operand 'b.txt', one FILE at most"),
    }
    if case in ("help", "slash-help"):
        got, errors, status = run(wine, env, program, ["--help" if case == "help" else "/?"],
                                  ANSWERS)
        print(got.decode(encoding, "replace").replace("\r\n", "\n"), end="")
        trouble = check_help(got, "rainfind", encoding)
        if case == "slash-help":
            same, _, _ = run(wine, env, program, ["--help"])
            if got != same:
                trouble.append("/? and --help write different texts")
        expected = (b"", 0)
    elif case == "version":
        got, errors, status = run(wine, env, program, ["--version"], ANSWERS)
        print(got.decode("ascii", "replace"), end="")
        want = text_of("rainfind (continent-dialogues) %s\n" % version)
        trouble = [] if got == want else ["the version line is %r, not %r" % (got, want)]
        expected = (b"", 0)
    elif case == "korean-file":
        piped, _, _ = run(wine, env, program, [], ANSWERS)
        got, errors, status = run(wine, env, program, [named], b"europe 0 $ 0\r\n")
        print(got.decode(encoding, "replace").replace("\r\n", "\n"))
        trouble = [] if got == piped and got else [
            "reading %s gave %r where the same bytes on standard input give %r"
            % (named, got, piped)]
        expected = (b"", 0)
    else:
        words, error = refused[case]
        got, errors, status = run(wine, env, program, words, ANSWERS)
        print(errors.decode(encoding, "replace"), end="")
        trouble = [] if got == b"" else ["standard output got %r" % got]
        expected = (text_of("rainfind: %s; try 'rainfind --help'\n" % error), 2)
    if (errors, status) != expected:
        trouble.append("standard error %r and exit status %d, not %r and %d"
                       % (errors, status, expected[0], expected[1]))
    return trouble


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windows", required=True, help="folder of the .exe files")
    parser.add_argument("--prefix", required=True, help="wine prefix to use (made if missing)")
    parser.add_argument("--encoding", required=True, choices=("EUC-KR", "UTF-8"))
    parser.add_argument("--version", required=True)
    parser.add_argument("case", choices=CASES)
    args = parser.parse_args()
    prefix = pathlib.Path(args.prefix).resolve()
    # Wine takes the words of its own command line in the locale's encoding.
    env = dict(wine_environment(prefix), LC_ALL="C.UTF-8")
    wine = find_wine()
    reason = why_wine_cannot_run(wine, prefix, env)
    if reason:
        print("skipped: " + reason)
        return SKIPPED
    programs = pathlib.Path(args.windows).resolve()
    with tempfile.TemporaryDirectory() as folder:
        trouble = run_case(args.case, wine, env, programs, args.encoding, args.version,
                           pathlib.Path(folder))
    if trouble:
        print("\n".join(trouble))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
