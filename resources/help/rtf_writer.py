"""Writes topics as the RTF that the help viewer reads; src/ide/help/help_book.h has the directives.

The viewer would make a link of every keyword, and `If`, `End` and `Text` are keywords. So links are
off, and are switched on around just those words that are meant.
"""
import re

from markdown_blocks import Code, Heading, ListItem, Paragraph, Table

# The viewer takes all text of the first colour for links.
PROLOGUE = (r"{\rtf1\ansi\ansicpg1252\deff0"
            r"{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fmodern\fcharset0 Courier New;}}"
            r"{\colortbl;\red0\green0\blue128;\red0\green96\blue104;\red96\green96\blue96;}" "\n")
EPILOGUE = "%%p;}\n"

# Every paragraph begins with \par and sets all of its format. Lengths are twips.
PLAIN = r"\pard\plain\ri160\f0\fs20"
TITLE = PLAIN + r"\sa60\cf2\b\fs30"
SUBTITLE = PLAIN + r"\sb200\cf2\b\fs22"
FOOTNOTE = PLAIN + r"\cf3\fs18"
GAP = 120
ROW_GAP = 40
INDENT = 300
EXAMPLE = PLAIN + rf"\f1\fs18\li{INDENT}"

CODE_LETTER_WIDTH = 120
TEXT_LETTER_WIDTH = 105
COLUMN_GAP = 260
PAGE_WIDTH = 10000
LAST_COLUMN_LIMIT = 5600  # Further right, one that wraps would be too narrow to read.

INLINE = re.compile(r"(?P<ticks>`+)(?P<code>.+?)(?P=ticks)"
                    r"|\*\*(?P<bold>.+?)\*\*"
                    r"|(?<![\w*)])\*(?P<italic>\w[^*`]*?)\*(?!\w)"
                    r"|\[(?P<label>[^\[\]]+)\]\((?P<target><[^>]+>|[^)\s]+)\)")
NAME = re.compile(r"((?<![\w\\#])!?[A-Za-z]\w*)")


def escape(text):
    def escape_byte(byte):
        if chr(byte) in "\\{}":
            return "\\" + chr(byte)
        return f"\\'{byte:02x}" if byte > 127 or chr(byte) == "%" else chr(byte)

    return "".join(map(escape_byte, text.encode("cp1252", errors="replace")))


def link(keyword):
    return r"%%2{\ul " + escape(keyword) + "}%%0"


def paragraph(style, rtf):
    return f"\\par{style} {rtf}\n"


def paragraphs(style, lines, gap_before, gap_between):
    return "".join(paragraph(rf"{style}\sb{gap_between if number else gap_before}", line)
                   for number, line in enumerate(lines))


def estimated_width(cell):
    code = sum(len(span) for span in re.findall(r"`([^`]*)`", cell))
    text = len(cell.replace("`", "")) - code
    return code * CODE_LETTER_WIDTH + text * TEXT_LETTER_WIDTH


class TopicWriter:
    """`names` are the words to link where they are quoted as code; `resolve` gives the keyword that
    the target of a Markdown link stands for, or None."""

    def __init__(self, names, resolve):
        self.names = names
        self.resolve = resolve

    def title(self, keyword, rest, first):
        # The braces end the keyword. What precedes the first title is part of every topic.
        start = "" if first else r"%%1\par"
        return f"{start}{TITLE} {escape(keyword)}{{}}%%0{escape(rest)}\n"

    def body(self, blocks):
        rtf = ""
        for previous, block in zip([None, *blocks], blocks):
            match block:
                case Heading(_, text):
                    rtf += paragraph(SUBTITLE, self.inline(text))
                case Paragraph(text):
                    rtf += paragraph(rf"{PLAIN}\sb{GAP}", self.inline(text))
                case ListItem():
                    rtf += self.list_item(block, ROW_GAP if isinstance(previous, ListItem) else GAP)
                case Code(lines):
                    rtf += self.example(lines)
                case Table(rows):
                    rtf += self.table(rows)
        return rtf

    def footnotes(self, notes):
        return paragraphs(FOOTNOTE, map(self.inline, notes), gap_before=2 * GAP, gap_between=ROW_GAP)

    def list_item(self, item, gap):
        marker = item.marker if item.marker[0].isdigit() else escape("\N{BULLET}")
        style = rf"{PLAIN}\sb{gap}\li{2 * INDENT}\fi-{INDENT}\tx{2 * INDENT}"
        return paragraph(style, rf"{marker}\tab {self.inline(item.text)}")

    def example(self, lines):
        return paragraphs(EXAMPLE, map(escape, lines), gap_before=GAP, gap_between=0)

    def table(self, rows):
        """The control cannot wrap the cells of a real table. So columns are tab stops, and the last
        wraps by a hanging indent; one that is too wide for any other place is moved there."""
        columns = list(zip(*rows))

        def width(column):
            return max(map(estimated_width, column)) + COLUMN_GAP

        def fits():
            widths = list(map(width, columns))
            return sum(widths) <= PAGE_WIDTH or sum(widths[:-1]) <= LAST_COLUMN_LIMIT

        if not fits():
            columns.append(columns.pop(columns.index(max(columns[1:], key=width))))
        if len(columns) < 2 or not fits():
            return self.stacked_table(rows)

        stops = [INDENT + sum(map(width, columns[:count])) for count in range(1, len(columns))]
        tabs = "".join(rf"\tx{stop}" for stop in stops)
        style = rf"{PLAIN}\li{stops[-1]}\fi{INDENT - stops[-1]}{tabs}"
        header, *body = [r"\tab ".join(map(self.inline, row)) for row in zip(*columns)]
        return (paragraph(rf"{style}\sb{GAP}\b", header) +
                "".join(paragraph(rf"{style}\sb{ROW_GAP}", row) for row in body))

    def stacked_table(self, rows):
        """Each row is a line with its first cell, and the others indented below it."""
        header, *body = rows
        rtf = ""
        for first, *others in body:
            label = f"*{header[0]}* {first}" if first.isdigit() else first
            rtf += paragraph(rf"{PLAIN}\sb{GAP}\li{INDENT}", self.inline(label))
            for name, cell in zip(header[1:], others):
                text = f"*{name}:* {cell}" if name and len(others) > 1 else cell
                rtf += paragraph(rf"{PLAIN}\li{3 * INDENT}", self.inline(text)) if cell else ""
        return rtf

    def inline(self, text):
        rtf, done = "", 0
        for span in INLINE.finditer(text):
            rtf += escape(text[done:span.start()]) + self.span(span)
            done = span.end()
        return rtf + escape(text[done:])

    def span(self, span):
        if span["code"]:
            words = NAME.split(span["code"].strip() or span["code"])
            code = "".join(link(word) if word in self.names else escape(word) for word in words)
            return r"{\f1 " + code + "}"
        if span["bold"]:
            return r"{\b " + self.inline(span["bold"]) + "}"
        if span["italic"]:
            return r"{\i " + self.inline(span["italic"]) + "}"

        # The viewer follows a link by its text, which must therefore be the keyword.
        keyword = self.resolve(span["target"].strip("<>"))
        if not keyword or span["label"].strip("`") in self.names:
            return self.inline(span["label"])
        if keyword.lower().startswith(as_keyword(span["label"]).lower()):
            return link(keyword)
        return f"{self.inline(span['label'])} ({link(keyword)})"


def as_keyword(title):
    """In the key file a comma separates keywords, and a semicolon begins a comment."""
    return re.sub(r"[,;]", " /", title.replace("`", ""))
