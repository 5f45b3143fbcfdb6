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


# The small file is done a hundred times over, so both sides handle a million lines.
passes = LARGE // SMALL
appending = macro_time("", write_lines(LARGE), 1)
report("Appending a million lines to one file", appending,
       "small files", passes * macro_time("", write_lines(SMALL), passes), 1.2)
report("Reading a million lines from one file", macro_time(write_lines(LARGE), read_lines(LARGE), 1),
       "small files", passes * macro_time(write_lines(SMALL), read_lines(SMALL), passes), 1.2)
report("Appending a million lines, unbuffered", appending, "Python", best_time(python_appends))
