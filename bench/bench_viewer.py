"""The time to show a curve grows no faster than the number of its points."""
from harness import BUILD, report, run_windows


def curve(points):
    return float(run_windows("bench/bench_viewer.exe", BUILD / "dist/PixolaQ64.dll", points))


report("a curve of 1,000,000 points", curve(1_000_000), "10 x 100,000", 10 * curve(100_000),
       at_most=1.5)
