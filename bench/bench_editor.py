"""A keystroke costs the same in a long text as in a short one."""
from harness import BUILD, report, run_windows


def keystroke(lines):
    return float(run_windows("bench/bench_editor.exe", BUILD / "dist/SciLexer64.DLL", lines))


report("a keystroke in 100,000 lines", keystroke(100_000), "100 lines", keystroke(100), at_most=2)
