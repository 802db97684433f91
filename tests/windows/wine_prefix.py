"""Finds wine and readies a prefix for the Windows tests that run under it.

Shared by the console and pipe tests: a prefix is set up once (wineboot,
away from any pane or pipe of a test), and a wine server is started first
so that no program under test starts one that would hold its pipes open.
"""

import argparse
import fcntl
import os
import pathlib
import shutil
import subprocess

SKIPPED = 77


def find_wine():
    for candidate in ("wine64", "/usr/lib/wine/wine64"):
        path = shutil.which(candidate)
        if path:
            return path
    return None


def wine_environment(prefix):
    return dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all")


def case_arguments(description, cases):
    """The arguments of a test of one case under wine: the case, the .exe
    folder, and the prefix with the environment that uses it."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--windows", required=True, help="folder of the .exe files")
    parser.add_argument("--prefix", required=True, help="wine prefix to use (made if missing)")
    parser.add_argument("case", choices=sorted(cases))
    args = parser.parse_args()
    prefix = pathlib.Path(args.prefix).resolve()
    return args, prefix, wine_environment(prefix)


def why_wine_cannot_run(wine, prefix, env):
    """None once the wine prefix is ready and its server running; else why not."""
    if wine is None:
        return "wine is not installed (Debian package wine64)"
    wineserver = os.path.join(os.path.dirname(os.path.realpath(wine)), "wineserver")
    if not os.access(wineserver, os.X_OK):
        wineserver = shutil.which("wineserver") or "wineserver"
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    prefix.parent.mkdir(parents=True, exist_ok=True)
    with open(str(prefix) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        # A server started here, away from the test, is what the program
        # under test talks to; it ends by itself a minute after the last one.
        try:
            subprocess.run([wineserver, "-p60"], env=env, check=False, **quiet)
        except OSError as error:
            return "wineserver cannot run here (%s)" % error
        ready = prefix / ".ready-for-console-tests"
        if not ready.exists():
            # A new prefix takes seconds and talks about itself: not in the test.
            try:
                booted = subprocess.run([wine, "wineboot", "-i"], env=env, timeout=120, **quiet)
            except subprocess.TimeoutExpired:
                return "wine took over two minutes to set up a prefix in %s" % prefix
            if booted.returncode != 0:
                return "wine cannot set up a prefix in %s (wineboot exit status %d)" % (
                    prefix, booted.returncode)
            ready.touch()
    return None
