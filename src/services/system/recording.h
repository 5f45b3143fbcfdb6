// A recording of a macro's inputs: a header, the name of its file, and one record for each input.
//
// It is a vector of 32-bit words, and its file holds exactly those words. While it is written or
// replayed it lies in a variable of the macro, which may do anything to it in between: so nothing
// is remembered about it but the variable, and every access is checked afresh.
#pragma once

#include <span>
#include <string>

#include "base/arithmetic/random_cores.h"
#include "interp/values/variable.h"
#include "services/files/io_status.h"

enum class InputKind : uint32_t {
    KeyPolls = 1,
    RandomDraw = 2,
    CheckedValue = 3,
    FedBackValue = 4,
};

//   kind           place                       first            second
//   KeyPolls       idle polls before this one  key              state
//   RandomDraw     offset of the line          the two words of the generator
//   the others     offset of the line          value            second value
struct InputRecord {
    InputKind kind;
    uint32_t place;
    uint32_t first;
    uint32_t second;
};

struct RecordingHeader {
    uint32_t magic;  // For other tools to know the file by. A replay does not ask for it.
    uint32_t size;   // In bytes, with the name of the file, which follows.
    RandomState randomWords;
    int32_t stopAfter;  // These two are set anew for a replay.
    uint32_t hasLineMap;
    uint32_t reserved[2];
};
static_assert(sizeof(InputRecord) == 16 && sizeof(RecordingHeader) == 32);

class Recording {
public:
    Recording() = default;
    explicit Recording(VarRef variable) : variable_(variable) {}

    VarRef Variable() const { return variable_; }

    // Null and empty if the variable no longer holds a recording.
    RecordingHeader* Header() const;
    std::span<InputRecord> Records() const;

    // Begin and Load need an object variable. All three can fail with CannotCreateVector.
    Error Begin(std::string_view fileName) const;
    Error Append(const InputRecord& record) const;

    // A file that is missing or damaged is told by the status, and leaves the variable as it was.
    // The cells take the number of bytes read.
    Error Load(std::string_view fileName, IoStatus& status, ResultCells& cells) const;

    // Writes it to the file that it names. There must be a header. The cells take the number of
    // bytes written.
    IoStatus Save(ResultCells& cells) const;

private:
    Error Adopt(const VectorBlock& words) const;

    VarRef variable_;
};
