#!/usr/bin/env python3
"""Checks which workflows take warnings for errors.

    python3 tests/presets/warnings_as_errors.py --source . --users build build-utf8 ...

The users' workflows (--users) must not: a newer compiler's new warning
would stop their build. Every other workflow, the developers' and CI's,
must; and every workflow that .ci/run starts must be one of those.
"""

import argparse
import json
import pathlib
import re
import sys

SETTING = "CMAKE_COMPILE_WARNING_AS_ERROR"


def cache_variable(presets, name, variable):
    """The variable as the configure preset sets it or inherits it: its own
    setting first, then each parent's in the order inherits lists them."""
    preset = presets[name]
    if variable in preset.get("cacheVariables", {}):
        return preset["cacheVariables"][variable]
    parents = preset.get("inherits", [])
    for parent in [parents] if isinstance(parents, str) else parents:
        value = cache_variable(presets, parent, variable)
        if value is not None:
            return value
    return None


def is_on(value):
    if isinstance(value, dict):
        value = value.get("value")
    return str(value).upper() in ("ON", "TRUE", "YES", "Y", "1")


def workflows_of_ci(script):
    """The workflows .ci/run starts, with those its cross_test function
    starts by processor."""
    names = re.findall(r"cmake --workflow --preset (\S+)", script)
    processors = re.findall(r"^cross_test (\S+)$", script, re.MULTILINE)
    started = []
    for name in names:
        if "$processor" in name:
            started += [name.strip('"').replace("$processor", p) for p in processors]
        else:
            started.append(name)
    return started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--users", nargs="+", required=True,
                        help="the workflows the users' read-mes give them")
    args = parser.parse_args()
    document = json.loads((args.source / "CMakePresets.json").read_text())
    configure = {preset["name"]: preset for preset in document["configurePresets"]}
    strict = {}
    for workflow in document["workflowPresets"]:
        strict[workflow["name"]] = is_on(cache_variable(
            configure, workflow["steps"][0]["name"], SETTING))
    problems = []
    for name in args.users:
        if name not in strict:
            problems.append("the users' workflow %s is missing" % name)
        elif strict[name]:
            problems.append("the users' workflow %s takes warnings for errors" % name)
    for name, is_strict in strict.items():
        if name not in args.users and not is_strict:
            problems.append("the workflow %s lets warnings pass" % name)
    ci = workflows_of_ci((args.source / ".ci" / "run").read_text())
    for name in ci:
        if name not in strict:
            problems.append(".ci/run starts the workflow %s, which is missing" % name)
        elif name in args.users:
            problems.append(".ci/run starts the users' workflow %s" % name)
    for problem in problems:
        print(problem)
    if not problems:
        print("warnings are errors in %s; not in %s; .ci/run starts %s" % (
            ", ".join(name for name in strict if name not in args.users),
            ", ".join(args.users), ", ".join(ci)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
