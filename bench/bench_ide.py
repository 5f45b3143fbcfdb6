"""A macro runs about as fast in the IDE as in Quodrex."""
import tempfile
from pathlib import Path

from harness import best_time, report, run_windows

MACRO = """\
total = 0
Loop {passes}
  total += Half(total) + 1
EndLoop
Terminate

Function Half(x)
Return x mod 7 / 2
"""


def running_time(program):
    """Without the time that the program takes to start and to end."""
    with tempfile.TemporaryDirectory() as folder:
        macro = Path(folder, "work.mac")

        def time_of(passes):
            macro.write_text(MACRO.format(passes=passes), newline="\r\n")
            return best_time(lambda: run_windows(program, f"Z:{macro}".replace("/", "\\"), cwd=folder))

        return time_of(2_000_000) - time_of(1)


report("two million function calls in the IDE", running_time("dist/Quodra.exe"),
       "Quodrex", running_time("dist/Quodrex64.exe"), at_most=1.2)
