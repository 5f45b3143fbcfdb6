"""Makes the language's resources and enums from the text tables in resources/.

usage: language_tables.py <resources folder> <output folder>

A resource is a run of records - a 16-bit number, the name and, for commands, the signature, each
text ending in a NUL - closed by the number 0xFFFF.
"""
import struct
import sys
from pathlib import Path
from typing import NamedTuple

END_MARK = 0xFFFF
EMPTY_NAME = '""'


class Row(NamedTuple):
    number: int
    name: str
    signature: str
    internal: bool


def read_table(path):
    rows = []
    for line in path.read_text(encoding="ascii").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        number, name, *signature = line.split()
        spelled = "" if name == EMPTY_NAME else name.strip("[]")
        rows.append(Row(int(number), spelled, "".join(signature), name.startswith("[")))
    for keys in [row.number for row in rows], [row.name.lower() for row in rows]:
        if repeated := {key for key in keys if keys.count(key) > 1}:
            sys.exit(f"{path}: listed more than once: {sorted(repeated)}")
    return rows


def resource(rows, with_signatures):
    data = b""
    for row in rows:
        if not row.internal:
            texts = [row.name, row.signature] if with_signatures else [row.name]
            data += struct.pack("<H", row.number) + "".join(t + "\0" for t in texts).encode()
    return data + struct.pack("<H", END_MARK)


def enum(name, rows):
    members = "".join(f"    {row.name} = {row.number},\n" for row in rows if row.name)
    return f"enum class {name} : uint16_t {{\n    None = 0,\n{members}}};\n"


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so that nothing is compiled again."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main(source, output):
    commands = read_table(source / "commands.txt")
    variables = read_table(source / "system_variables.txt")
    header = "\n".join([
        "// Made from resources/commands.txt and resources/system_variables.txt.\n#pragma once\n",
        "#include <cstdint>\n",
        enum("Command", commands),
        enum("SysVar", variables),
    ])
    write_if_changed(output / "generated/language_enums.h", header.encode())
    write_if_changed(output / "makoli.bin", resource(commands, with_signatures=True))
    write_if_changed(output / "statvarli.bin", resource(variables, with_signatures=False))


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
