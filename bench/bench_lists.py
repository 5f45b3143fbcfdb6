"""Long string lists against short ones, and VectSort against std::sort."""
from harness import macro_time, report, run_windows

LONG, SHORT = 100_000, 1000


def filling_time(command, item, items, total=LONG):
    """For `total` items in all, in lists of so many."""
    fill = f"ListInit names\nLoop {items}\n{command} names, {item}\nEndLoop"
    return macro_time("", f"Loop {total // items}\n{fill}\nEndLoop")


for command in "ListAdd", "Append":
    for kind, item in ("numbers", '#!ix'), ("same first letters", '"item " + #!ix'):
        report(f"{command}, {LONG} items to one list, {kind}", filling_time(command, item, LONG),
               f"{LONG // SHORT} x {SHORT}", filling_time(command, item, SHORT), 1.5)


def replacing_time(items):
    """For 100,000 replacements of the middle item, enough to stand out from the start-up."""
    fill = f"ListInit names\nLoop {items}\nListAdd names, #!ix\nEndLoop\nk = {items // 2}"
    return macro_time(fill, 'Loop 100000\nListReplace names, k, "x"\nEndLoop')


report(f"ListReplace in {LONG} items", replacing_time(LONG), f"in {SHORT}",
       replacing_time(SHORT), 2.0)

MANY = 1_000_000
report(f"ListAdd, {MANY} items to one list", filling_time("ListAdd", "#!ix", MANY, MANY),
       f"{MANY // SHORT} x {SHORT}", filling_time("ListAdd", "#!ix", SHORT, MANY))

n = 1_000_000
report("VectSort, a million doubles",
       macro_time(f"data = sin(Matrix({n}, 1, 1, 2))", "VectSort order, data"),
       "std::sort", float(run_windows("bench/bench_sorting.exe", n)), 1.5)
