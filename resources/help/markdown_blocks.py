"""Reads as much of Markdown as the documentation uses. Text within a block keeps its markup."""
import re
from typing import NamedTuple


class Heading(NamedTuple):
    level: int
    text: str


class Paragraph(NamedTuple):
    text: str


class ListItem(NamedTuple):
    marker: str  # "-" or "1."
    text: str


class Code(NamedTuple):
    lines: list


class Table(NamedTuple):
    rows: list  # Of cells. The first is the header.


HEADING = re.compile(r"(#+) (.*)")
LIST_ITEM = re.compile(r"\s*([-*]|\d+\.) (.*)")
FENCE = "```"


def take_while(lines, belongs):
    taken = []
    while lines and belongs(lines[0]):
        taken.append(lines.pop(0))
    return taken


def continues_paragraph(line):
    return line.strip() and not line.startswith((FENCE, "|", "- ")) and not HEADING.match(line)


def continues_item(line):
    return line.startswith(" ") and line.strip() and not LIST_ITEM.match(line)


def join(first, more):
    return " ".join(line.strip() for line in [first, *more])


def cells(row):
    return [cell.strip().replace(r"\|", "|") for cell in re.split(r"(?<!\\)\|", row.strip())[1:-1]]


def read_blocks(text):
    lines = text.splitlines()
    while lines:
        line = lines.pop(0)
        if line.startswith(FENCE):
            yield Code(take_while(lines, lambda line: not line.startswith(FENCE)))
            del lines[:1]
        elif line.startswith("|"):
            _rule, *rows = take_while(lines, lambda line: line.startswith("|"))
            yield Table([cells(row) for row in [line, *rows]])
        elif heading := HEADING.match(line):
            yield Heading(len(heading[1]), heading[2].strip())
        elif item := LIST_ITEM.match(line):
            yield ListItem(item[1], join(item[2], take_while(lines, continues_item)))
        elif line.strip() and not line.startswith("!["):  # The help has no pictures.
            yield Paragraph(join(line, take_while(lines, continues_paragraph)))
