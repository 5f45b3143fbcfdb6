"""Encrypts, writes and copies onto a disk that fills up in the middle of a file: CryptZQ3 and macros.

    full_disk.py <emulator> <CryptZQ3> <macro host> <macro>

The programs run with a limit on the size of the files that they write, so that a write beyond it
fails as it would on a full disk. A file that was there under the output's name must keep its
content, a new output must be gone, and no temporary file may stay behind.
"""

import os
import pathlib
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

LIMIT = 1 << 20
OLD = b"old content\r\n"


def content(path):
    return path.read_bytes() if path.exists() else None


def limited():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # the write fails instead
    resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))


def run(command, folder, limit=True):
    return subprocess.run(command, cwd=folder, capture_output=True,
                          preexec_fn=limited if limit else None)


def main():
    emulator, cryptool, host, macro = sys.argv[1:]
    failures = []

    def expect(holds, what):
        if not holds:
            failures.append(what)

    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        old = folder / "doc.txt"
        (folder / "big.bin").write_bytes(os.urandom(3 * LIMIT))
        tool = [emulator, cryptool, "-p", "pw"]
        expect(run(tool + ["-e", "-o", "big.enc", "big.bin"], folder, limit=False).returncode == 0,
               "big.enc could not be made")

        for switch, input in (("-e", "big.bin"), ("-d", "big.enc")):
            old.write_bytes(OLD)
            result = run(tool + [switch, "-o", "doc.txt", input], folder)
            said = result.stdout + result.stderr  # the emulator may join them
            expect(result.returncode != 0 and
                   re.search(rb"Error while writing file doc.txt : \S", said),
                   f"CryptZQ3 {switch} -o did not fail with a reason: {said!r}")
            expect(content(old) == OLD, f"CryptZQ3 {switch} -o lost the old doc.txt")
        expect(run(tool + ["-e", "-o", "new.bin", "big.bin"], folder).returncode != 0,
               "CryptZQ3 gave no error for a new output")

        shutil.copy(macro, folder)
        result = run([emulator, host, pathlib.Path(macro).name], folder)
        expect(result.returncode == 0, f"the macro failed: {result.stdout!r}")
        expect(content(old) == OLD, "the macro lost the old doc.txt")

        left = {"big.bin", "big.enc", "doc.txt", pathlib.Path(macro).name}
        expect(set(os.listdir(folder)) == left, f"left behind: {set(os.listdir(folder)) - left}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


sys.exit(main())
