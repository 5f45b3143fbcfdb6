"""What the benchmarks share: running our programs, timing a peer, printing the ratio.

A time alone says more about the machine than about the code, so every figure is a ratio to a
peer that was measured in the same run.
"""
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build"


def best_time(work, repeats=3):
    """The shortest of a few runs of work(), in seconds."""
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def run_windows(program, *arguments, cwd=None):
    """Runs a Windows program, named relative to the build folder, and returns its output."""
    with tempfile.TemporaryFile() as output:
        # With a time-out of its own, Python would look for the end only every 50 ms.
        subprocess.run(["timeout", "600", "wine", BUILD / program, *map(str, arguments)],
                       stdout=output, cwd=cwd, check=True)
        output.seek(0)
        return output.read().decode("cp1252")


def report(work, ours, peer_name, peer, at_most=None):
    """Prints one row: our seconds, the peer's, their ratio and the ratio we aim for."""
    goal = f"  (goal: at most {at_most})" if at_most else ""
    print(f"{work:<52}{ours:9.4f} s  {peer_name:>14}{peer:9.4f} s  ratio {ours / peer:5.2f}{goal}",
          flush=True)


def macro_time(setup, work, repeats=10):
    """The seconds that Quodrex takes for the lines `work`, without starting and `setup`."""
    def run(passes):
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "timed.mac").write_text(f"{setup}\nLoop {passes}\n{work}\nEndLoop\n",
                                                 newline="\r\n")
            macro = "Z:" + str(Path(folder, "timed.mac")).replace("/", "\\")
            return best_time(lambda: run_windows("dist/Quodrex64.exe", macro, cwd=folder))

    return (run(1 + repeats) - run(1)) / repeats
