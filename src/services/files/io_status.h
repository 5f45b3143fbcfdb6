// How a file command tells its outcome.
//
// A file that is missing or full does not stop a macro. The command leaves a small number for
// !FileError, and beside it the reason that Windows gave.
#pragma once

#include "interp/run/status_cells.h"
#include "platform/win32.h"

enum class IoStatus : int32_t {
    Ok = 0,
    Failed = 1,  // Also: fewer bytes than asked for, nothing left to read, not found.
    NotOpened = 2,
    BadOffset = 3,
    BadBuffer = 4,
};

// Takes an IoStatus or a command's own code. Nothing may have disturbed GetLastError since the
// failure.
template <typename Status>
void SetIoStatus(ResultCells& cells, Status status) {
    cells.ioStatus = static_cast<int32_t>(status);
    cells.winError = cells.ioStatus != 0 ? GetLastError() : NO_ERROR;
}

// The same as a handler's last step:
// `return EndWithStatus(invocation.Cells(), IoStatus::NotOpened);`
template <typename Status>
Error EndWithStatus(ResultCells& cells, Status status) {
    SetIoStatus(cells, status);
    return Error::None;
}

constexpr IoStatus OkIf(bool succeeded) { return succeeded ? IoStatus::Ok : IoStatus::Failed; }

// Fills result cells from the given one on. Each value keeps its low 32 bits.
template <typename... Values>
void FillResultCells(ResultCells& cells, size_t cell, Values... values) {
    ((cells.results[cell++] = static_cast<int32_t>(values)), ...);
}
