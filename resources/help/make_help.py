"""Makes the IDE's help, QuodraH.key and QuodraH.rtf, from the documentation.

usage: make_help.py <project folder> <output folder>

A page becomes a topic with its introduction and a list of its sections, and each `##` section a
topic below it. In docs/reference/ the heading of a section lists the names that it describes, and
F1 finds it by any of them. The start topic is made from docs/reference/README.md.
"""
import itertools
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

sys.path.append(str(Path(__file__).resolve().parents[2] / "cmake"))

from language_tables import read_table
from markdown_blocks import Heading, ListItem, Paragraph, read_blocks
from rtf_writer import EPILOGUE, PROLOGUE, TopicWriter, as_keyword

# The "?" button of the watch window asks for this word.
PAGE_ALIASES = {"watch-window.md": ["Watchwindow"]}

PARAMETER_KINDS = {
    "v": "number variable", "$": "string variable", "m": "vector variable", "M": "vector",
    "f": "number", "r": "number", "l": "integer", "i": "integer", "b": "condition", "s": "text",
    "p": "address", "k": "name", "n": "label", "a": "rest of the statement",
}


@dataclass
class Topic:
    page: Path
    title: str
    blocks: list = field(default_factory=list)
    keywords: list = field(default_factory=list)  # Its own, then the aliases.
    names: list = field(default_factory=list)     # Of the built-ins that it describes.
    sections: list = field(default_factory=list)
    parent: "Topic" = None

    def address(self):
        """What a Markdown link to this topic resolves to."""
        anchor = re.sub(r"[^\w -]", "", self.title.lower()).replace(" ", "-")
        is_section = self.parent and self.parent.page == self.page
        return f"{self.page}#{anchor}" if is_section else str(self.page)

    def link(self):
        return f"[{as_keyword(self.title)}](<{self.address()}>)"

    def walk(self):
        yield self
        for section in self.sections:
            yield from section.walk()


def read_page(path, parent, is_reference):
    title, *blocks = read_blocks(path.read_text(encoding="utf-8"))
    page = topic = Topic(path, title.text, parent=parent)
    for block in blocks:
        if isinstance(block, Heading) and block.level == 2:
            topic = Topic(path, block.text, parent=page)
            if is_reference:  # A keyword has at least two characters.
                topic.names = sorted(block.text.split(", "), key=lambda name: len(name) < 2)
            page.sections.append(topic)
        else:
            topic.blocks.append(block)
    return page


def read_topics(docs):
    index = docs / "reference/README.md"
    index_text = index.read_text(encoding="utf-8")
    start = Topic(index, "Quodra Help")

    guides = [docs / "language.md", docs / "watch-window.md"]
    listed = [index.parent / name for name in re.findall(r"\]\(([\w-]+\.md)\)", index_text)]
    unlisted = sorted(set(index.parent.glob("*.md")) - {index, *listed})
    start.sections = [read_page(path, start, is_reference=path not in guides)
                      for path in guides + listed + unlisted]

    def links_to(paths):
        return [ListItem("-", page.link()) for page in start.sections if page.page in paths]

    # The index brings its own lists, without its title and introduction.
    groups = read_blocks(index_text[index_text.index("\n## "):])
    start.blocks = [
        Paragraph("Press F1 on a word in a macro to see what it means. To look for something else, "
                  "choose a keyword in the box above, or type any text there and press **Find**."),
        Heading(2, "Guides"), *links_to(guides), *groups, *links_to(unlisted)]
    return start


def assign_keywords(start):
    """Keywords are unique in any case. Built-ins choose first, then pages, then their sections."""
    taken = set()

    def claim(candidates):
        free = [word for word in candidates if len(word) > 1 and word.lower() not in taken]
        taken.update(word.lower() for word in free)
        return free

    topics = list(start.walk())
    for topic in topics:
        topic.keywords = claim(topic.names)
    for topic in [start, *start.sections, *topics]:
        if topic.keywords:
            continue
        keyword = as_keyword(topic.title)
        topic.keywords = claim([keyword]) or claim([f"{keyword} ({topic.page.stem})"])
        if not topic.keywords:
            sys.exit(f"{topic.page}: the heading '{topic.title}' is used twice")
        if topic.parent is start:
            topic.keywords += claim(PAGE_ALIASES.get(topic.page.name, []))


def describe_signature(signature):
    def kinds(letters):
        found = ["any kind" if letter.startswith("?") else PARAMETER_KINDS[letter]
                 for letter in re.findall(r"\??[\w$]", letters)]
        runs = [(kind, len(list(run))) for kind, run in itertools.groupby(found)]
        return ", ".join(f"{count} \N{MULTIPLICATION SIGN} {kind}" if count > 2
                         else ", ".join([kind] * count) for kind, count in runs)

    required, _, optional = signature.partition(".")
    return ", ".join(filter(None, [kinds(required), optional and f"[{kinds(optional)}]"]))


def footnotes(topic, signatures):
    names_by_kinds = {}
    for name in topic.names:
        if kinds := describe_signature(signatures.get(name.lower(), "")):
            names_by_kinds.setdefault(kinds, []).append(name)
    for kinds, names in names_by_kinds.items():
        yield f"Parameters of {', '.join(names)}: {kinds}"
    if topic.parent:
        yield f"Up: {topic.parent.link()}"


def section_list(page):
    return [ListItem("-", ", ".join(f"`{name}`" for name in section.names) or section.link())
            for section in page.sections]


def rtf_file(start, signatures):
    topics = list(start.walk())
    keywords = {topic.address(): topic.keywords[0] for topic in topics}
    names = {name for topic in topics for name in topic.names if name in topic.keywords}

    def write(topic):
        def resolve(target):
            path, mark, anchor = target.partition("#")
            page = (topic.page.parent / path).resolve() if path else topic.page
            return keywords.get(f"{page}{mark}{anchor}") or keywords.get(str(page))

        writer = TopicWriter(names - set(topic.names), resolve)
        others = "".join(f", {name}" for name in topic.names if name != topic.keywords[0])
        return (writer.title(topic.keywords[0], others, topic is start) +
                writer.body(topic.blocks + ([] if topic is start else section_list(topic))) +
                writer.footnotes(footnotes(topic, signatures)))

    return PROLOGUE + "".join(map(write, topics)) + EPILOGUE


def key_file(start):
    lines, up = [], start
    for topic in start.walk():
        if topic.parent and topic.parent is not up:
            up = topic.parent
            lines.append(f"%%u{up.keywords[0]}")
        lines.append(",".join(topic.keywords))
    return "\n".join(lines) + "\n"


def main(project, output):
    start = read_topics(project / "docs")
    assign_keywords(start)
    commands = read_table(project / "resources/commands.txt")
    signatures = {command.name.lower(): command.signature for command in commands}
    output.mkdir(parents=True, exist_ok=True)
    files = {"QuodraH.key": key_file(start), "QuodraH.rtf": rtf_file(start, signatures)}
    for name, text in files.items():
        (output / name).write_text(text, encoding="cp1252", newline="\r\n")


if __name__ == "__main__":
    main(Path(sys.argv[1]).resolve(), Path(sys.argv[2]))
