#!/usr/bin/env python3
"""Writes integers.txt from Python's integers and functions.txt from mpmath."""
import math
import zlib
from pathlib import Path

import mpmath

HERE = Path(__file__).parent


def pattern(kind, limbs, seed):
    """The same operands as Pattern() in natural_test.cpp."""
    if kind == "ones":
        return (1 << 32 * limbs) - 1
    data = bytearray()
    for _ in range(limbs):
        seed = (seed * 6364136223846793005 + 1442695040888963407) % 2**64
        limb = seed >> 32
        if kind == "edges":
            limb = (0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF)[limb % 6]
        data += limb.to_bytes(4, "little")
    return int.from_bytes(data, "little") | 1 << 32 * (limbs - 1)


def crc(x):
    return zlib.crc32(x.to_bytes((x.bit_length() + 31) // 32 * 4, "little"))


def integers():
    yield "# operands, limbs of a and b; CRC-32 of the limbs of a * b, a / b and a % b"
    sizes = [(1, 1), (3, 2), (9, 3), (15, 15), (22, 22), (23, 23), (24, 23), (47, 24), (1000, 22),
             (279, 279), (280, 280), (3000, 279), (400, 200), (400, 201), (202, 201), (512, 512),
             (513, 512), (790, 790), (2500, 300), (20000, 9000)]
    for kind in "ones", "mixed", "edges":
        for m, n in sizes:
            a, b = pattern(kind, m, 1), pattern(kind, n, 2)
            yield f"{kind} {m} {n} {crc(a * b)} {crc(a // b)} {crc(a % b)}"


def functions():
    yield "# function, limbs, x, y; the value, with two limbs to spare"
    mpmath.mp.prec = 32 * 400
    real_root = lambda x, n: mpmath.sign(x) * mpmath.root(abs(x), int(n))
    formulas = {
        "root": real_root, "sqrt2": lambda x, _: mpmath.sqrt(x), "inv": lambda x, _: 1 / x,
        "agm": mpmath.agm, "ln": lambda x, _: mpmath.ln(x), "log": mpmath.log,
        "exp": lambda x, _: mpmath.exp(x), "pow": mpmath.power, "pi": lambda *_: +mpmath.pi,
    }
    cases = """root 5 2 2; root 30 0.375 -2; root 5 -10 3; root 8 1e3000 7; root 5 3 2147483647;
        root 6 0H3x-4801 -5; sqrt2 5 2 0; sqrt2 12 0H7x-4801 0; inv 5 -3 0; inv 90 7 0; agm 5 1 2;
        agm 9 1e40 0.25; ln 5 2 0; ln 40 10 0; ln 5 1e3000 0; ln 5 0H1x-8000 0;
        ln 5 0H10000000000000000000000000000000000000001x-40 0; ln 5 0H1x12000000000 0;
        log 7 1000.5 3; exp 5 1 0; exp 40 -0.5 0; exp 5 1000000000 0; exp 5 0H1x-30 0;
        pow 5 2 2.5; pow 10 0.75 -1000.25; pow 5 0H100000000000000001x-17 1e20; pi 1 0 0; pi 60 0 0"""

    def read(text):
        if not text.startswith("0H"):
            return mpmath.mpf(text)
        digits, exponent = text[2:].split("x")
        return mpmath.ldexp(int(digits, 16), 4 * int(exponent))

    for case in cases.split(";"):
        name, limbs, x, y = case.split()
        value = formulas[name](read(x), read(y))
        exponent = math.floor(mpmath.log(abs(value), 2) / 32) - int(limbs) - 1
        mantissa = int(mpmath.ldexp(abs(value), -32 * exponent))
        yield f"{name} {limbs} {x} {y} {'-' if value < 0 else ''}0H{mantissa:X}x{8 * exponent}"


for table in integers, functions:
    (HERE / f"{table.__name__}.txt").write_text("".join(line + "\n" for line in table()))
