"""Deflate and inflate against the gzip program, on about 10 MB of source text."""
import subprocess
import tempfile
from pathlib import Path

from harness import ROOT, best_time, report, run_windows

SIZE = 10_000_000


def gzip_time(*arguments):
    return best_time(lambda: subprocess.run(["gzip", "-c", *arguments],
                                            stdout=subprocess.DEVNULL, check=True))


with tempfile.TemporaryDirectory() as folder:
    plain, packed = Path(folder, "sources"), Path(folder, "sources.gz")
    text = b"".join(path.read_bytes() for path in sorted((ROOT / "src").rglob("*.cpp")))
    plain.write_bytes((text * (SIZE // len(text) + 1))[:SIZE])

    for level in 1, 6, 9:
        deflate, inflate = map(float, run_windows("bench/bench_gzip.exe", plain, level).split())
        subprocess.run(["gzip", "-kf", f"-{level}", plain], check=True)
        report(f"deflate, level {level}", deflate, "gzip", gzip_time(f"-{level}", plain), 1.3)
        report(f"inflate, level {level}", inflate, "gzip", gzip_time("-d", packed), 1.3)
