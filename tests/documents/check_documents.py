#!/usr/bin/env python3
"""Holds the users' documents to the programs and to one another.

- Every copy of the built-in table (the README, each manual page in English
  and Korean, each half of the Windows read-me, the portable archive's
  read-me) has exactly the rows of countrydata/country_data.h, in its order.
- rainfind's manual pages list the answers that each amount gives, as the
  table's rainfalls make them.
- The README's sample dialogues are what the built programs write.
- The Windows read-me's Korean half gives the same commands, keys, numbers,
  file names and ways out as its English half, and its Korean has an EUC-KR
  form (the zip ships it in EUC-KR).
- The version is said once, in the top CMakeLists.txt: the newest release in
  CHANGELOG.md is that version; the read-mes and pages take it from CMake,
  the pages the release's date too, and no other document names a
  versioned file of this project.
- The Debian changelog that the build wrote holds each release of
  CHANGELOG.md, newest first, with its version, its date and every word of
  its entries, in lines of at most 80 columns that dpkg-parsechangelog
  reads without a complaint.
- Every link between the Markdown documents leads to a file.
- Each heading of the read-mes is underlined across its whole width, as
  the reader sees it: the version filled in, a Korean character two
  columns.

    python3 tests/documents/check_documents.py --source . \\
        --programs build/release/bin --names popsum rainsum rainfind \\
        --encoding EUC-KR --version 1.1.0 \\
        --debian-changelog build/release/packaging/changelog
"""

import argparse
import email.utils
import pathlib
import re
import shutil
import subprocess
import sys
import unicodedata

WINDOWS_README = "packaging/windows/README.txt"
LINUX_README = "packaging/linux/README.txt"
KOREAN_HALF = "한국어 안내"
MARKDOWN = ("README.md", "CONTRIBUTING.md", "CHANGELOG.md", "docs/*.md")

# rainfind's answers by amount, in each language: the words of the amount
# column and the word for no country.
AMOUNT_WORDS = {
    "en": {"at most": "at most {}", "between": "over {}, at most {}", "over": "over {}",
           "any": "any", "none": "none"},
    "ko": {"at most": "{} 이하", "between": "{} 초과 {} 이하", "over": "{} 초과",
           "any": "아무 값", "none": "없음"},
}


def read(source, name):
    return (source / name).read_text(encoding="utf-8")


# --- the table ---------------------------------------------------------

def table_of(header):
    """The continent names and the rows (name, population, continent,
    rainfall, as written) of country_data.h."""
    names_block = re.search(r"ContinentNames\s*=\s*\{(.*?)\};", header, re.S).group(1)
    continents = re.findall(r'make_name\("([^"]*)"\)', names_block)
    rows = re.findall(r'table\[(\d+)\]\s*=\s*make_country\(\s*"([^"]*)",\s*([-\d.]+),\s*'
                      r'(\d+),\s*([-\d.]+)\s*\)', header)
    rows = [(name, population, int(code), rainfall)
            for _, name, population, code, rainfall in sorted(rows, key=lambda r: int(r[0]))]
    if not continents or not rows:
        raise SystemExit("country_data.h: no continent names or no rows found")
    return continents, rows


def table_rows_in(text, continents):
    """The lines of a text that have the shape of a table row: a name, a
    continent name, a code and two numbers (Markdown bars aside)."""
    shape = re.compile(r"\s*([A-Z][A-Za-z]*)\s+(%s)\s+(-?\d+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s*"
                       % "|".join(map(re.escape, continents)))
    found = []
    for line in text.splitlines():
        match = shape.fullmatch(line.replace("|", " "))
        if match:
            found.append(match.groups())
    return found


def table_problems(where, text, continents, rows):
    expected = [(name, continents[code], str(code), population, rainfall)
                for name, population, code, rainfall in rows]
    found = table_rows_in(text, continents)
    if [tuple(r[:3]) for r in found] == [tuple(e[:3]) for e in expected] and all(
            float(f[3]) == float(e[3]) and float(f[4]) == float(e[4])
            for f, e in zip(found, expected)):
        return []
    return ["%s: the table's rows are\n      %s\n    country_data.h has\n      %s"
            % (where, "\n      ".join(" ".join(r) for r in found) or "(none)",
               "\n      ".join(" ".join(e) for e in expected))]


def answers_by_amount(continents, rows, words):
    """rainfind's answer lines: for each continent, the amounts between its
    rainfalls and the countries each lists, in table order."""
    lines = []
    for code, continent in enumerate(continents):
        mine = [(name, float(rainfall), rainfall) for name, _, c, rainfall in rows if c == code]
        if not mine:
            lines.append([continent, words["any"], words["none"]])
            continue
        limits = sorted({(value, text) for _, value, text in mine})
        below = None
        for value, text in limits:
            listed = [name for name, rainfall, _ in mine if rainfall >= value]
            amount = (words["at most"].format(text) if below is None
                      else words["between"].format(below, text))
            lines.append([continent, amount, " ".join(listed)])
            below = text
        lines.append([continent, words["over"].format(below), words["none"]])
    return [" ".join(" ".join(line).split()) for line in lines]


def amount_problems(where, text, continents, rows, language):
    expected = answers_by_amount(continents, rows, AMOUNT_WORDS[language])
    starts = tuple(name + " " for name in continents)
    shown = "\n".join(re.findall(r"^\.nf\n(.*?)^\.fi$", text, re.M | re.S))
    found = [" ".join(line.split()) for line in shown.splitlines()
             if line.startswith(starts) and not table_rows_in(line, continents)]
    if found == expected:
        return []
    return ["%s: rainfind's answers by amount are\n      %s\n    the table makes them\n      %s"
            % (where, "\n      ".join(found) or "(none)", "\n      ".join(expected))]


# --- the README's samples ----------------------------------------------

def samples_of(readme):
    """The README's sample dialogues: each indented block whose lines end
    in prompts with answers, under "A sample of each", by program."""
    section = readme.split("## A sample of each", 1)[1].split("\n## ", 1)[0]
    samples = {}
    for name, block in re.findall(r"^`(\w+)`:.*?\n\n((?:    .*\n)+)", section, re.M):
        samples[name] = [line[4:] for line in block.splitlines()]
    return samples


def replayed(program, rows, encoding):
    """What the program writes for the answers of a sample, each answer
    shown after its prompt as a terminal echoes it."""
    codec = "euc-kr" if encoding == "EUC-KR" else "utf-8"
    answers = [row.split("> ", 1)[1] for row in rows if "> " in row]
    out = subprocess.run([str(program)], input="".join(a + "\n" for a in answers).encode(codec),
                         capture_output=True, timeout=60).stdout.decode(codec)
    screen = re.sub("> ", lambda m: "> " + (answers.pop(0) + "\n" if answers else ""), out)
    return [line.rstrip() for line in screen.splitlines()]


def sample_problems(readme, programs, encoding, names):
    samples = samples_of(readme)
    found = []
    if sorted(samples) != sorted(names):
        found.append("README.md: samples of %s, not of each program" % sorted(samples))
    for name, rows in samples.items():
        real = replayed(programs / name, rows, encoding)
        if [row.rstrip() for row in rows] != real:
            found.append("README.md: the sample of %s shows\n      %s\n    the program writes\n"
                         "      %s" % (name, "\n      ".join(rows), "\n      ".join(real)))
    return found


# --- the Windows read-me's halves --------------------------------------

def halves(readme):
    english, korean = readme.split("\n%s\n" % KOREAN_HALF, 1)
    # The title block names the Korean half in Korean; the rest is English.
    english = english.split("\n\n", 1)[1]
    return english, korean


def commands(half):
    """The command lines, each indented by four spaces, in order."""
    return [line.strip() for line in half.splitlines() if re.match(r"    \S", line)]


def prose(half):
    return " ".join(" ".join(line.split()) for line in half.splitlines()
                    if not re.match(r"    \S", line))


# What must be said in both halves: keys, numbers, file and program names,
# the continent names, and the end mark $ where the prose names it.
# Korean particles follow these words directly, so word boundaries are
# ASCII ones.
def tokens_of(names):
    return re.compile(r"Ctrl\+[A-Z]|\b(?:Ctrl|Shift|Alt|Enter)\b|한/영|"
                      r"\b[\w-]+\.(?:exe|txt|dll)\b|\b(?:%s)\b|"
                      r"(?<![\w.-])-?\d+(?:\.\d+)?(?!\d)|\$(?![\w{])|\bcmd /c\b|\.\\\w+"
                      % "|".join(map(re.escape, names)), re.ASCII)
HANGUL = re.compile(r"[가-힣]+(?:[ /]?[가-힣]+)*\.?")


def ways_out(half, names, tokens):
    """What each program's row of the list of ways out says: the tokens of
    the rows that begin with the program's name, after the list's line."""
    rows = {}
    label = None
    row_start = re.compile(r"  (%s)\s" % "|".join(map(re.escape, names)))
    for line in half.splitlines():
        match = row_start.match(line)
        if match:
            label = match.group(1)
            rows.setdefault(label, []).append(set())
        elif label is None or not re.match(r" {12}\S", line):
            label = None
            continue
        rows[label][-1] |= set(tokens.findall(line))
    # Each program's last row is its way out; the first says what it asks.
    return {name: found[-1] for name, found in rows.items()}


def has_euc_kr_form(c):
    """Python spells a syllable outside EUC-KR's 2350 as a run of jamo after
    the filler 0xA4D4, which iconv, and the build, refuse. A question mark
    is one of its own, not a replacement."""
    try:
        return not c.encode("euc_kr").startswith(b"\xa4\xd4")
    except UnicodeEncodeError:
        return False


def windows_problems(readme, names):
    english, korean = halves(readme)
    tokens = tokens_of(names)
    found = []
    if commands(english) != commands(korean):
        found.append("the Windows read-me's halves give different commands:\n      %s\n"
                     "    against\n      %s" % ("\n      ".join(commands(english)),
                                             "\n      ".join(commands(korean))))
    for left, right, name in ((english, korean, "Korean"), (korean, english, "English")):
        missing = sorted(set(tokens.findall(prose(left))) - set(tokens.findall(prose(right))))
        if missing:
            found.append("the Windows read-me's %s half lacks %s" % (name, ", ".join(missing)))
    missing = [phrase for phrase in HANGUL.findall(prose(english))
               if phrase not in prose(korean)]
    if missing:
        found.append("the Windows read-me's Korean half lacks %s" % ", ".join(missing))
    english_ways, korean_ways = ways_out(english, names, tokens), ways_out(korean, names, tokens)
    for name in names:
        if name not in english_ways:
            found.append("the Windows read-me's English half gives no way out of %s" % name)
        elif english_ways[name] != korean_ways.get(name):
            found.append("the Windows read-me's ways out of %s differ: %s against %s"
                         % (name, sorted(english_ways[name]),
                            sorted(korean_ways.get(name, []))))
    lacking = sorted(set(c for c in readme if not has_euc_kr_form(c)))
    if lacking:
        found.append("the Windows read-me has characters without an EUC-KR form: %s"
                     % " ".join(lacking))
    return found


# --- the version -------------------------------------------------------

def version_problems(source, version, pages):
    found = []
    changelog = read(source, "CHANGELOG.md")
    released = re.findall(r"^## \[(\d+\.\d+\.\d+)\] - (\d{4}-\d\d-\d\d)$", changelog, re.M)
    if not released or released[0][0] != version:
        found.append("CHANGELOG.md's newest release is %s, the top CMakeLists.txt says %s"
                     % (released[0][0] if released else "none", version))
    for name in [WINDOWS_README, LINUX_README] + pages:
        if "@PROJECT_VERSION@" not in read(source, name):
            found.append("%s does not take the version from @PROJECT_VERSION@" % name)
    for name in pages:
        if not re.search(r"^\.TH \S+ 1 @PROJECT_RELEASE_DATE@ ", read(source, name), re.M):
            found.append("%s is not dated @PROJECT_RELEASE_DATE@, the release's date" % name)
    versioned = re.compile(r"continent-dialogues(?:-utf8)?[-_]\d+\.\d+")
    for pattern in MARKDOWN + (WINDOWS_README, LINUX_README):
        for path in sorted(source.glob(pattern)):
            for hit in versioned.findall(path.read_text(encoding="utf-8")):
                found.append("%s names %s: write VERSION or *, the version is said in "
                             "CMakeLists.txt" % (path.relative_to(source), hit))
    return found


# --- the Debian changelog ------------------------------------------------

RELEASE = re.compile(r"^## \[(\d+\.\d+\.\d+)\] - (\d{4}-\d\d-\d\d)$", re.M)
DEBIAN_ENTRY = re.compile(r"^\S+ \((\S+)\) unstable; urgency=medium\n(.*?)^ -- [^\n]*?  ([^\n]*)$",
                          re.M | re.S)


def release_words(body):
    """The words of a release's entries as plain text: no code marks, links
    as their text, a section heading as its name and a colon, no bullets."""
    body = body.replace("`", "")
    body = re.sub(r"\[([^]]*)\]\([^)]*\)", r"\1", body)
    body = re.sub(r"^### (.*)$", r"\1:", body, flags=re.M)
    return [word for word in body.split() if word not in ("-", "*")]


def debian_changelog_problems(changelog, debian_path):
    found = []
    debian = debian_path.read_text(encoding="utf-8")
    markdown = changelog.split("\n[", 1)[0] if "\n[" in changelog else changelog
    heads = list(RELEASE.finditer(markdown))
    releases = []
    for head, after in zip(heads, heads[1:] + [None]):
        body = markdown[head.end():after.start() if after else len(markdown)]
        releases.append((head.group(1), head.group(2), release_words(body)))
    entries = [(version, email.utils.parsedate_to_datetime(date).date().isoformat(),
                [word for word in body.split() if word not in ("-", "*")])
               for version, body, date in DEBIAN_ENTRY.findall(debian)]
    if [r[:2] for r in releases] != [e[:2] for e in entries]:
        found.append("%s has the releases %s, CHANGELOG.md %s"
                     % (debian_path.name, [e[:2] for e in entries], [r[:2] for r in releases]))
    for (version, _, words), (_, _, debian_words) in zip(releases, entries):
        if words != debian_words:
            where = next((i for i, (a, b) in enumerate(zip(words, debian_words)) if a != b),
                         min(len(words), len(debian_words)))
            found.append("%s's entry %s differs from CHANGELOG.md's at %r against %r"
                         % (debian_path.name, version, " ".join(debian_words[where:where + 8]),
                            " ".join(words[where:where + 8])))
    for number, line in enumerate(debian.splitlines(), start=1):
        if columns(line) > 80 and not line.startswith(" -- "):
            found.append("%s:%d is %d columns wide" % (debian_path.name, number, columns(line)))
    if shutil.which("dpkg-parsechangelog"):
        done = subprocess.run(["dpkg-parsechangelog", "-l", str(debian_path), "--all"],
                              capture_output=True, text=True, timeout=60)
        if done.returncode or done.stderr:
            found.append("dpkg-parsechangelog: %s" % (done.stderr.strip() or done.returncode))
    return found


# --- links -------------------------------------------------------------

def link_problems(source):
    found = []
    for pattern in MARKDOWN:
        for path in sorted(source.glob(pattern)):
            for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", path.read_text("utf-8")):
                if "://" not in target and not (path.parent / target).exists():
                    found.append("%s links to %s, which is not there"
                                 % (path.relative_to(source), target))
    return found


# --- underlines ---------------------------------------------------------

def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def underline_problems(source, version):
    found = []
    for name in (WINDOWS_README, LINUX_README):
        lines = read(source, name).replace("@PROJECT_VERSION@", version).splitlines()
        for number, (heading, rule) in enumerate(zip(lines, lines[1:]), start=1):
            if re.fullmatch(r"=+|-+", rule) and columns(heading) != len(rule):
                found.append("%s:%d: %r is %d columns wide, its underline %d"
                             % (name, number, heading, columns(heading), len(rule)))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--names", required=True, nargs="+",
                        help="the programs, as the top CMakeLists.txt lists them")
    parser.add_argument("--encoding", required=True, choices=("EUC-KR", "UTF-8"))
    parser.add_argument("--version", required=True)
    parser.add_argument("--debian-changelog", required=True, type=pathlib.Path,
                        help="the Debian changelog that the build wrote")
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    pages = ["%s/%s%s.1.in" % (name, name, language)
             for name in args.names for language in ("", ".ko")]
    continents, rows = table_of(read(source, "countrydata/country_data.h"))

    checks = []
    readme = read(source, "README.md")
    english, korean = halves(read(source, WINDOWS_README))
    copies = [("README.md", readme), ("the Windows read-me's English half", english),
              ("the Windows read-me's Korean half", korean),
              (LINUX_README, read(source, LINUX_README))]
    copies += [(page, read(source, page)) for page in pages]
    for where, text in copies:
        checks.append(("the table in " + where, table_problems(where, text, continents, rows)))
    for language, page in (("en", "rainfind/rainfind.1.in"), ("ko", "rainfind/rainfind.ko.1.in")):
        checks.append(("rainfind's answers by amount in " + page,
                       amount_problems(page, read(source, page), continents, rows, language)))
    checks.append(("the README's samples",
                   sample_problems(readme, pathlib.Path(args.programs), args.encoding,
                                   args.names)))
    checks.append(("the Windows read-me's halves",
                   windows_problems(read(source, WINDOWS_README), args.names)))
    checks.append(("the version", version_problems(source, args.version, pages)))
    checks.append(("the Debian changelog",
                   debian_changelog_problems(read(source, "CHANGELOG.md"), args.debian_changelog)))
    checks.append(("the links", link_problems(source)))
    checks.append(("the read-mes' underlines", underline_problems(source, args.version)))

    failed = 0
    for what, problems in checks:
        print("%s: %s" % (what, "\n    ".join(problems) or "as it should be"))
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
