#!/usr/bin/env python3
"""Runs the Windows programs under wine on every dialogue case and compares.

Each case (the seed inputs of each program under fuzz/corpus, each also
with its line ends turned into CR LF) goes to the Linux build and to the
Windows build. The Windows output must be the Linux output with every "\\n"
written as CR LF, with the same exit status and nothing on standard error.

    python3 tests/windows/compare_under_wine.py \\
        --linux build/release/bin --windows build/windows/bin --cases fuzz/corpus \\
        --names $(cat build/windows/programs.txt)
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


def find(*candidates):
    for candidate in candidates:
        path = shutil.which(candidate)
        if path:
            return path
    sys.exit("not installed: " + candidates[0])


def run(command, data, env):
    """Output, errors and exit status. Files, not pipes, take the output:
    wine's own background processes inherit the descriptors and would hold a
    pipe open long after the program has ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(command, input=data, stdout=out, stderr=err, timeout=120, env=env)
        out.seek(0)
        err.seek(0)
        return out.read(), err.read(), done.returncode


def cases(folder):
    """Every seed as it is and with CR LF line ends."""
    for path in sorted(pathlib.Path(folder).iterdir()):
        data = path.read_bytes()
        yield path.name, data
        crlf = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        if crlf != data:
            yield path.name + "+crlf", crlf


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--names", required=True, nargs="+",
                        help="the programs, as the top CMakeLists.txt lists them")
    args = parser.parse_args()
    wine = find("wine64", "/usr/lib/wine/wine64", "wine")
    wineserver = find("wineserver", "/usr/lib/wine/wineserver64")
    env = dict(os.environ, WINEDEBUG="-all",
               WINEPREFIX=os.environ.get("WINEPREFIX", os.path.join(tempfile.gettempdir(),
                                                                    "continent-wine")))
    # A server started here, away from the pipes of the runs below, keeps
    # every run from starting one of its own that would hold them open. The
    # first run sets up the wine prefix and may talk about it.
    subprocess.run([wineserver, "--persistent"], env=env, check=False,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run([wine, os.path.join(args.windows, "rainsum.exe")], b"$", env)
    passed = failed = 0
    for program in args.names:
        linux = [os.path.join(args.linux, program)]
        windows = [wine, os.path.join(args.windows, program + ".exe")]
        for name, data in cases(os.path.join(args.cases, program)):
            out, _, status = run(linux, data, env)
            expected = out.replace(b"\n", b"\r\n")
            got, errors, got_status = run(windows, data, env)
            if got == expected and got_status == status and errors == b"":
                passed += 1
                continue
            failed += 1
            print("FAILED %s %s: status %d (expected %d), %d bytes on stderr" %
                  (program, name, got_status, status, len(errors)))
            print("  expected %r" % expected[:160])
            print("  got      %r" % got[:160])
    subprocess.run([wineserver, "--kill"], env=env, check=False)
    print("wine: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
