"""Hn numbers beside GMP and beside Python's own integers."""
import random
import sys

import gmpy2

from harness import best_time, report, run_windows

sys.set_int_max_str_digits(0)
product, power, text = map(float, run_windows("bench/bench_hn.exe").split())

a, b = (gmpy2.mpz(random.randrange(10**1_000_000)) for _ in range(2))
report("Product of two million-digit numbers", product, "GMP", best_time(lambda: a * b, 5), 5)

base, exponent, modulus = (random.getrandbits(2048) for _ in range(3))
report("PowMod, 2048 bits", power, "Python", best_time(lambda: pow(base, exponent, modulus), 5), 1)

number = random.randrange(10**100_000)
report("Decimal text of 100,000 digits", text, "Python", best_time(lambda: str(number), 5), 1)
