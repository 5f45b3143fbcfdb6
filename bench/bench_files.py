"""Appending and reading line by line: a line must cost no more in a large file than in a small one."""
import tempfile
from pathlib import Path

from harness import best_time, macro_time, report

LINE = "The quick brown fox jumps over the lazy dog"
LARGE, SMALL = 1_000_000, 10_000


def write_lines(lines):
    return f'WriteFile "|lines.txt", "", 1\nLoop {lines}\nWriteFile "|lines.txt", "{LINE}"/\nEndLoop'


def read_lines(lines):
    return f'CloseFiles\nLoop {lines}\nReadString line, "|lines.txt", $10, 200\nEndLoop'


def python_appends():
    with tempfile.TemporaryDirectory() as folder, open(Path(folder, "lines"), "ab", 0) as file:
        for _ in range(LARGE):
            file.write(f"{LINE}\r\n".encode())


def python_reads(path):
    with open(path) as file:
        for _ in file:
            pass


# The small file is done a hundred times over, so both sides handle a million lines.
passes = LARGE // SMALL
appending = macro_time("", write_lines(LARGE), 1)
report("Appending a million lines to one file", appending,
       "small files", passes * macro_time("", write_lines(SMALL), passes), 1.2)
report("Reading a million lines from one file", macro_time(write_lines(LARGE), read_lines(LARGE), 1),
       "small files", passes * macro_time(write_lines(SMALL), read_lines(SMALL), passes), 1.2)
report("Appending a million lines, unbuffered", appending, "Python", best_time(python_appends))


# Lines of 50 characters with their line ends, against Python's buffered reading of them.
READ_LINES = 200_000
with tempfile.TemporaryDirectory() as folder:
    path = Path(folder, "lines.txt")
    path.write_bytes(("x" * 48 + "\r\n").encode() * READ_LINES)
    name = "Z:" + str(path).replace("/", "\\")
    reading = f'CloseFiles\nLoop {READ_LINES}\nReadString line, "{name}", $10, 1000\nEndLoop'
    report(f"ReadString, {READ_LINES:,} lines of 50 characters", macro_time("", reading, 2),
           "Python", best_time(lambda: python_reads(path), 5), 10)
