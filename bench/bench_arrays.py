"""Array expressions in a macro against the same in NumPy."""
import numpy

from harness import best_time, macro_time, report

n = 10_000_000
a, b, c = (numpy.arange(n) * step for step in (1.0, 0.5, 0.25))
vectors = f"a = Matrix({n}, 1, 1, 2)\nb = a / 2\nc = a / 4"
for work, peer, goal in (("d = a + b * c", lambda: a + b * c, 1.5),
                         ("d = a", lambda: a.copy(), 1.5),
                         ("d = sqrt(a)", lambda: numpy.sqrt(a), 2.0),
                         ("d = sin(a)", lambda: numpy.sin(a), 2.0),
                         ("d = cos(a)", lambda: numpy.cos(a), 2.0),
                         ("d = exp(a)", lambda: numpy.exp(a), 2.0),
                         ("d = log(a)", lambda: numpy.log(a), 2.0),
                         ("d = abs(a)", lambda: numpy.abs(a), None),
                         ("d = a[b > 1000]", lambda: a[b > 1000], None)):
    report(f"{work}, ten million doubles", macro_time(vectors, work), "NumPy", best_time(peer), goal)

# The same on plain vectors, which the operators and functions take by other paths than matrices.
plain = vectors + "".join(f"\n{name}v = Vector({n}, 8)\n{name}v := {name}" for name in "abc")
for work, peer, goal in (("d = av + bv * cv", lambda: a + b * c, 2.0),
                         ("d = av", lambda: a.copy(), 1.5),
                         ("d = sqrt(av)", lambda: numpy.sqrt(a), 2.0)):
    report(f"{work}, ten million doubles", macro_time(plain, work), "NumPy", best_time(peer), goal)

# Small angles, where the sine needs the fewest steps; below 1 it was already quick.
for top, goal in (1, 0.5), (1000, 2.0):
    angles = numpy.arange(n) * (top / n)
    report(f"d = sin(s), ten million doubles from 0 to {top}",
           macro_time(f"{vectors}\ns = a * {top / n!r}", "d = sin(s)"), "NumPy",
           best_time(lambda: numpy.sin(angles)), goal)

factor = numpy.full((1000, 1000), 0.5)
report("B = A * A, 1000 x 1000", macro_time("A = Matrix(1000, 1000, 0.5)", "B = A * A"),
       "NumPy", best_time(lambda: factor @ factor), 0.5)

signal = numpy.arange(2**20) + 0j
report("F = FFT(Z), 2^20 points", macro_time("Z = Matrix(2^20, 1, 1, 0x22)", "F = FFT(Z)", 20),
       "NumPy", best_time(lambda: numpy.fft.fft(signal)), 1.0)

picture = "P = Matrix(600, 600, 2 / 600 + 0.4i / 600, 0x12) - 0.4"
report("Fractal of 600 x 600 points on 8 threads",
       macro_time(picture, "F = Fractal(P, 0, 2, 500, 2, 0x1000)"),
       "1 thread", macro_time(picture, "F = Fractal(P, 0, 2, 500)"), 0.25)

growing = "v = Vector(0, 8)\nLoop {}\nv &= 1\nEndLoop"
report("Append, 100000 numbers to one vector", macro_time("", growing.format(100_000)),
       "100 x 1000", macro_time("", f"Loop 100\n{growing.format(1000)}\nEndLoop"))

# A row of a matrix grows as a vector does: the time of a write does not depend on its length.
row = "v = [0]\nLoop {}\nv[!ix] = !ix * 0.5\nEndLoop"
report("v[!ix] = x, one row of 200000 grown by one", macro_time("", row.format(200_000), 3),
       "100 x 2000", macro_time("", f"Loop 100\n{row.format(2000)}\nEndLoop", 3), 1.5)
