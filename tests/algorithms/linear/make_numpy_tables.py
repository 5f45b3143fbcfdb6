#!/usr/bin/python3
"""Writes numpy_tables.txt, the expected values of numpy_test.cpp.

The inputs are not stored: both sides draw them from the same small generator. A line holds the
name of a case and some evenly spread elements of its result, each as real and imaginary part.
"""
from pathlib import Path

import numpy
from numpy.lib.stride_tricks import sliding_window_view

PICKS = 12
FFT_LENGTHS = 1, 2, 3, 8, 12, 61, 97, 210, 512, 1000, 134, 32768, 22500, 48000, 20011


def real(rows, cols, seed):
    values = []
    for _ in range(rows * cols):
        seed = (seed * 1664525 + 1013904223) % 2**32
        values.append(seed / 2**31 - 1)
    return numpy.reshape(values, (rows, cols))


def comp(rows, cols, seed):
    return real(rows, 2 * cols, seed).view(complex)


def correlate(source, kernel, border):
    padding = [((size - 1) // 2, size // 2) for size in kernel.shape]
    windows = sliding_window_view(numpy.pad(source, padding, border), kernel.shape)
    return (windows * kernel).sum(axis=(2, 3))


def convolve(source, kernel, shape):
    return numpy.fft.ifft2(numpy.fft.fft2(source, shape) * numpy.fft.fft2(kernel, shape))


def cases():
    yield "real*complex", real(5, 7, 1) @ comp(7, 6, 2)
    yield "complex*real", comp(5, 7, 1) @ real(7, 6, 2)
    yield "complex*complex", comp(3, 300, 1) @ comp(300, 130, 2)
    for name, matrix in ("real", real(20, 20, 3)), ("complex", comp(9, 9, 3)):
        yield f"det/{name}", numpy.linalg.det(matrix)
        yield f"inverse/{name}", numpy.linalg.inv(matrix)
    yield "solve", numpy.linalg.solve(real(8, 8, 4), real(8, 1, 5))
    yield "fit", numpy.linalg.lstsq(real(30, 4, 6), real(30, 1, 7), rcond=None)[0]

    for border in "constant", "symmetric", "wrap":
        yield f"convolve/{border}", correlate(real(3, 4, 8), real(4, 5, 9), border)
    yield "convolve/circular", convolve(comp(3, 4, 8), real(2, 3, 9), (3, 4))
    yield "convolve/spread", convolve(comp(3, 4, 8), comp(2, 3, 9), (4, 6))[0:3, 1:5]

    for length in FFT_LENGTHS:
        yield f"fft/{length}", numpy.fft.fft(comp(1, length, 10))
    image = comp(6, 4, 11)
    yield "fft/rows", numpy.fft.fftshift(numpy.fft.fft(image), 1)
    yield "fft/columns", numpy.fft.ifft(numpy.fft.fftshift(image, 0), axis=0)
    yield "fft/both", numpy.fft.fftshift(numpy.fft.fft2(image))
    yield "fft/shift", numpy.fft.fftshift(image)
    yield "fft/odd", numpy.fft.fft2(comp(3, 4, 11))


with open(Path(__file__).with_name("numpy_tables.txt"), "w") as tables:
    for name, result in cases():
        values = numpy.ravel(result).astype(complex)
        picks = min(PICKS, len(values))
        picked = (values[k * (len(values) - 1) // max(picks - 1, 1)] for k in range(picks))
        print(name, *(f"{z.real:.15g} {z.imag:.15g}" for z in picked), file=tables)
