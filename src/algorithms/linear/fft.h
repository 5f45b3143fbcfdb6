// The Fourier transform of the rows or columns of a complex matrix, as the built-in FFT offers it.
//
// The forward transform is not scaled; the inverse one divides by the length.
#pragma once

#include <cstdint>

#include "algorithms/linear/matrix_view.h"
#include "base/error.h"
#include "base/flags.h"

// A shift exchanges the halves along the directions that are transformed, which brings frequency 0
// to the middle. It is left out unless all those sizes are even.
enum class FftOption : uint32_t {
    Inverse = 0x01,
    ShiftAfter = 0x02,
    ShiftBefore = 0x04,
    Columns = 0x10,  // In place of the rows.
    BothWays = 0x20,
    ShiftOnly = 0x40,
};
DECLARE_FLAGS(FftOption);

// In place. After OutOfMemory the matrix is as it was.
Error Fft(ComplexMatrix matrix, Flags<FftOption> options = {});
