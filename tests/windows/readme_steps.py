#!/usr/bin/env python3
"""Follows the Windows read-me's Command Prompt steps under wine, as written.

The zip is extracted into the wine user's Downloads folder the way
Explorer's "Extract All" does it (into a folder named after the zip), and
the read-me's cmd lines, the `cd /d` to the programs and the pipe into a
file, run from a batch file in wine's cmd. The file must then hold the
answers as EUC-KR bytes with CR LF line ends. Exits 77 (skipped) when wine
is missing or cannot run here.

    python3 tests/windows/readme_steps.py --zip build/windows/continent-dialogues-*.zip \\
        --prefix build/windows/wine-prefix
"""

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import zipfile

from pipe_answers import NAME, NO_SUCH, rainfall
from wine_prefix import SKIPPED, find_wine, why_wine_cannot_run, wine_environment

ANSWERS = NAME + rainfall(3125.40) + NAME + NO_SUCH + rainfall(0)


def commands_after(readme, heading):
    """The indented lines of the first block below the line `heading`."""
    lines = readme.splitlines()
    at = lines.index(heading) + 1
    while not lines[at].startswith("    "):
        at += 1
    block = []
    while at < len(lines) and lines[at].startswith("    "):
        block.append(lines[at].strip())
        at += 1
    return block


def wine_output(wine, arguments, env):
    """What a wine command writes, through a file: wine's own processes
    would hold a pipe open."""
    with tempfile.TemporaryFile() as out:
        subprocess.run([wine] + arguments, env=env, stdin=subprocess.DEVNULL, stdout=out,
                       stderr=subprocess.DEVNULL, timeout=120, check=True)
        out.seek(0)
        return out.read().decode("ascii").strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zip", required=True, help="the Windows zip")
    parser.add_argument("--prefix", required=True, help="wine prefix to use (made if missing)")
    args = parser.parse_args()
    prefix = pathlib.Path(args.prefix).resolve()
    env = wine_environment(prefix)
    wine = find_wine()
    reason = why_wine_cannot_run(wine, prefix, env)
    if reason:
        print("skipped: " + reason)
        return SKIPPED
    archive = pathlib.Path(args.zip).resolve()
    top = archive.stem
    with zipfile.ZipFile(archive) as z:
        readme = z.read("%s/README.txt" % top).decode("euc-kr")
    go_there, start = commands_after(readme, "In the Command Prompt (cmd):")
    to_file = commands_after(readme, "In the Command Prompt, pipes and files carry the bytes as "
                             "they are:")[0]
    if start != "rainsum" or not go_there.startswith("cd /d "):
        print("the read-me's cmd steps are not `cd /d ...` then `rainsum`: %r" % [go_there, start])
        return 1
    profile = wine_output(wine, ["cmd", "/c", "echo %USERPROFILE%"], env)
    downloads = pathlib.Path(wine_output(wine, ["winepath", "-u", profile], env)) / "Downloads"
    extracted = downloads / top
    shutil.rmtree(extracted, ignore_errors=True)
    try:
        with zipfile.ZipFile(archive) as z:
            z.extractall(extracted)
        with tempfile.TemporaryDirectory() as work:
            batch = pathlib.Path(work) / "steps.bat"
            batch.write_bytes(("@echo off\r\n%s\r\n%s\r\n" % (go_there, to_file)).encode("ascii"))
            subprocess.run([wine, "cmd", "/c", "Z:" + str(batch).replace("/", "\\")], env=env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120, check=False)
        answers = extracted / top / "answers.txt"
        if not answers.exists():
            print("no answers.txt in %s after:\n  %s\n  %s" % (answers.parent, go_there, to_file))
            return 1
        got = answers.read_bytes()
    finally:
        shutil.rmtree(extracted, ignore_errors=True)
    if got != ANSWERS:
        print("answers.txt holds %r\nexpected        %r" % (got, ANSWERS))
        return 1
    print("the read-me's cmd steps, run in wine's cmd:\n  %s\n  %s\nwrote %d bytes of EUC-KR "
          "answers with CR LF line ends" % (go_there, to_file, len(got)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
