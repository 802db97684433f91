#!/usr/bin/env python3
"""Checks the version resource of Windows programs against the sources.

    python3 tests/windows/version_resource.py --source . build/windows/bin/popsum.exe ...

Reads each program's VS_VERSIONINFO from its PE resources (no tool needed)
and checks what Explorer shows under Properties, Details: the product and
its version as the top CMakeLists.txt's project() says them, in the fixed
numbers as in the strings; the description of the program's manual page;
the copyright line of LICENSE and the licence; the file's own name.
"""

import argparse
import pathlib
import re
import struct
import sys

RT_VERSION = 16
VFT_APP = 1
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
# U.S. English, the strings in UTF-16: the block's name and its translation.
STRING_BLOCK = "040904B0"
TRANSLATION = (0x0409, 1200)


def resource_section(image):
    """The bytes of the resource section and its relative virtual address."""
    (pe_offset,) = struct.unpack_from("<I", image, 0x3C)
    if image[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<2xH12xH", image, pe_offset + 4)
    optional = pe_offset + 24
    (magic,) = struct.unpack_from("<H", image, optional)
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, _ = struct.unpack_from("<II", image, directories + 2 * 8)
    table = optional + optional_size
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<IIII", image, table + 40 * i + 8)
        if rva <= resource_rva < rva + max(size, raw_size):
            start = raw + resource_rva - rva
            return image[start:raw + raw_size], resource_rva
    raise ValueError("no resource section")


def resource_entries(section, offset):
    """(id, offset, is a directory) of each entry of the directory at offset."""
    named, numbered = struct.unpack_from("<HH", section, offset + 12)
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", section, offset + 16 + 8 * i)
        yield name, target & 0x7FFFFFFF, bool(target & 0x80000000)


def version_resource(image):
    """The bytes of the first RT_VERSION resource, whatever its id and language."""
    section, section_rva = resource_section(image)
    offset = 0
    # Three levels: the type, the resource's id, its language.
    for level, wanted in enumerate((RT_VERSION, None, None)):
        entries = [entry for entry in resource_entries(section, offset)
                   if wanted is None or entry[0] == wanted]
        if not entries:
            raise ValueError("no version resource")
        _, offset, is_directory = entries[0]
        if is_directory != (level < 2):
            raise ValueError("resource directory of an unexpected depth")
    data_rva, size = struct.unpack_from("<II", section, offset)
    start = data_rva - section_rva
    return section[start:start + size]


def align(offset):
    return (offset + 3) & ~3


def version_node(data, offset):
    """(key, value, children) of the VS_VERSIONINFO node at offset, and its
    length: a text value as a string, a binary one as bytes."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    position = align(key_end + 2)
    if value_type == 1:
        value = data[position:position + 2 * value_length].decode("utf-16-le").rstrip("\0")
        position = align(position + 2 * value_length)
    else:
        value = data[position:position + value_length]
        position = align(position + value_length)
    children = []
    while position < offset + length:
        child, child_length = version_node(data, position)
        children.append(child)
        position = align(position + child_length)
    return (key, value, children), length


def read_version_info(path):
    """The fixed file information as a tuple of numbers, the strings of the
    U.S. English block, and the translations."""
    (key, fixed, children), _ = version_node(version_resource(path.read_bytes()), 0)
    if key != "VS_VERSION_INFO":
        raise ValueError("the version resource is named %r" % key)
    numbers = struct.unpack_from("<13I", fixed)
    strings, translations = {}, []
    for child_key, _, blocks in children:
        if child_key == "StringFileInfo":
            for block_key, _, values in blocks:
                if block_key.upper() == STRING_BLOCK:
                    strings = {name: value for name, value, _ in values}
        elif child_key == "VarFileInfo":
            for _, value, _ in blocks:
                translations = list(struct.iter_unpack("<HH", value))
    return numbers, strings, translations


def project_of(source):
    """The project's name and version numbers, from the top CMakeLists.txt."""
    text = (source / "CMakeLists.txt").read_text()
    match = re.search(r"project\(\s*(\S+)\s+VERSION\s+(\d+)\.(\d+)\.(\d+)", text)
    return match.group(1), tuple(int(n) for n in match.groups()[1:])


def manual_page_description(source, name):
    """The description in the NAME line of the program's manual page."""
    page = (source / name / (name + ".1.in")).read_text()
    match = re.search(r"^%s \\- (.+)$" % re.escape(name), page, re.MULTILINE)
    return match.group(1).replace("\\%", "").replace("\\-", "-") if match else None


def problems_of(path, source):
    name = path.stem
    product, version = project_of(source)
    dotted = "%d.%d.%d" % version
    numbers, strings, translations = read_version_info(path)
    problems = []
    if numbers[0] != FIXED_FILE_INFO_SIGNATURE:
        problems.append("fixed file information signed 0x%08X" % numbers[0])
    packed = ((version[0] << 16) | version[1], version[2] << 16)
    if numbers[2:4] != packed or numbers[4:6] != packed:
        problems.append("fixed file and product versions %r, not %s.0" % (numbers[2:6], dotted))
    if numbers[9] != VFT_APP:
        problems.append("file type %d, not an application" % numbers[9])
    if TRANSLATION not in translations:
        problems.append("translations %r lack U.S. English in UTF-16" % translations)
    description = manual_page_description(source, name)
    if not description:
        problems.append("%s/%s.1.in has no NAME line" % (name, name))
        description = ""
    copyright_line = next(line for line in (source / "LICENSE").read_text().splitlines()
                          if line.startswith("Copyright "))
    expected = {
        "ProductName": product,
        "ProductVersion": dotted,
        "FileVersion": dotted,
        "OriginalFilename": path.name,
        "InternalName": name,
        "LegalCopyright": copyright_line + "; MIT License",
        "FileDescription": description[:1].upper() + description[1:],
    }
    for field, value in expected.items():
        if strings.get(field) != value:
            problems.append("%s is %r, not %r" % (field, strings.get(field), value))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, type=pathlib.Path,
                        help="the source folder: CMakeLists.txt, LICENSE, the manual pages")
    parser.add_argument("programs", nargs="+", type=pathlib.Path)
    args = parser.parse_args()
    failed = False
    for path in args.programs:
        try:
            problems = problems_of(path, args.source)
        except (ValueError, struct.error) as error:
            problems = [str(error)]
        for problem in problems:
            print("%s: %s" % (path.name, problem))
        if problems:
            failed = True
        else:
            _, strings, _ = read_version_info(path)
            print("%s: %s" % (path.name, "; ".join("%s=%s" % item for item in strings.items())))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
