"""The time to write a report grows no faster than the number of its elements."""
from harness import macro_time, report


def printing(count):
    return macro_time(f'v = Matrix(1, {count}, 1, 4)\n?\\C\\t ""', "? v", 3)


report("a report of 1,000,000 elements", printing(1_000_000), "10 x 100,000",
       10 * printing(100_000), at_most=1.5)
