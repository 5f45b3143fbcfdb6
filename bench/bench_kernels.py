"""The matrix product and the FFT against NumPy, and Fractal on eight threads against one."""
import numpy

from harness import best_time, report, run_windows

lines = map(str.split, run_windows("bench/bench_kernels.exe").splitlines())
ours = {name: float(seconds) for name, seconds in lines}

factor = numpy.full((1000, 1000), 0.5)
report("product of 1000 x 1000", ours["product"], "NumPy", best_time(lambda: factor @ factor), 0.5)

for n, goal in (2**20, 1.0), (10**6, None), (100003, None):
    values = numpy.arange(n) % 7 + 1j * (numpy.arange(n) % 11)
    report(f"FFT of {n} points", ours[f"fft{n}"],
           "NumPy", best_time(lambda: numpy.fft.fft(values)), goal)

report("Fractal on 8 threads", ours["parallel"], "1 thread", ours["serial"], 0.25)
