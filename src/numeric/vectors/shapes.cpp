// The length, element type, shape and flags of a vector.

#include <algorithm>

#include "interp/dispatch.h"
#include "interp/run/error_report.h"
#include "interp/run/status_cells.h"
#include "numeric/builtins.h"
#include "platform/win32.h"

namespace {

// The flags that only mean something for a matrix. They are cleared together when a vector becomes
// plain or changes its type.
constexpr Flags<VectFlag> kMatrixFlags = VectFlag::Matrix | VectFlag::BaseOne | VectFlag::RowOrder;

bool IsMatrixType(ElemType type) {
    return type == ElemType::RealMatrix || type == ElemType::ComplexMatrix;
}

// The count of a matrix is in doubles, so a complex matrix with a count of 6 has 3 elements.
int DoublesPerElement(ElemType type) { return type == ElemType::ComplexMatrix ? 2 : 1; }

// Only sets flags. A base or order flag that is already there stays, even if the context's
// settings differ.
void MarkAsMatrix(VectorBlock& vector, const MacroContext& context) {
    vector.flags.Set(VectFlag::Matrix);
    if (context.matrixBase == 1) vector.flags.Set(VectFlag::BaseOne);
    if (context.matrixRowOrder) vector.flags.Set(VectFlag::RowOrder);
}

// Keeps bytesUsed in step with the count. It allocates nothing, so the caller must make sure that
// the count fits the block.
void SetCount(VectorBlock& vector, int64_t count) {
    vector.count = count;
    vector.bytesUsed = count * VectElemSize(vector.elemType);
}

// The rows keep their length, and a last one that is begun is completed if the block has room.
void KeepWholeRows(VectorBlock& matrix) {
    const int width = DoublesPerElement(matrix.elemType);
    const int64_t elements = matrix.count / width;
    const int64_t room = matrix.DataCapacity() / (width * static_cast<int64_t>(sizeof(double)));
    const int64_t cols = matrix.cols = std::clamp<int64_t>(matrix.cols, 0, elements);
    // With 10 elements in rows of 4, (10 + 3) / 4 = 3 rows are wanted. Room for 16 elements gives
    // 3 rows and a count of 12; room for 11 gives 2 rows and a count of 8. A row length of 0
    // leaves the matrix empty.
    matrix.rows = cols > 0 ? std::min((elements + cols - 1) / cols, room / cols) : 0;
    SetCount(matrix, cols * matrix.rows * width);
}

// VectSetLen target, count
Error VectSetLen(Invocation& invocation) {
    VectorBlock*& vector = invocation.Holder(0);
    const int64_t count = invocation.Int64(1);
    // Shortening is done in place. A missing vector, a larger count and a negative one go to
    // VectAlloc, whose options keep the old elements and zero the new ones.
    if (vector && count >= 0 && count <= vector->count) {
        SetCount(*vector, count);
        vector->bytesAlloc = vector->BlockSize();  // No longer a placeholder.
    } else if (Failed(VectAlloc(vector, count, ElemType::None,
                                VectOption::Keep | VectOption::ZeroGrowth))) {
        return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
    }
    // This can change the count just set: a real matrix of 3 rows of 4 cut to 10 goes back to 12,
    // as its block still has room for the last row.
    if (IsMatrixType(vector->elemType)) KeepWholeRows(*vector);
    return Error::None;
}

// VectSetType target, type [, row length, rows, flag command]

struct Shape {
    int64_t cols;
    int64_t rows;
};

// Checks a shape against the number of elements and fills in what was left out. For 12 elements,
// {0, 0} becomes {12, 1}, {4, 0} becomes {4, 1}, and {5, 3} fails because it needs 15.
Error FitMatrixShape(int64_t elements, Shape& shape) {
    // Must be noted before rows gets its default of 1. A row length that is too large is an error
    // only if rows were given; alone it becomes 0.
    const bool hasRows = shape.rows != 0;
    if (shape.cols <= 0 && shape.rows <= 0) shape = {elements, 1};
    if (shape.cols < 0 || shape.rows < 0) return Error::BadParameters;
    if (shape.rows == 0) shape.rows = 1;
    if (elements < shape.cols * shape.rows) {
        if (hasRows) return Error::SizesDontFit;
        shape.cols = 0;
    }
    if (elements == 0) shape = {0, 1};
    return Error::None;
}

// A flag command. Its low six bits are instructions, and the ten above them the new flags.
struct FlagCommand {
    static constexpr uint32_t kInstructions = 0x3F, kNewFlags = 0xFFC0;
    static constexpr uint32_t kKindMask = 3, kPlain = 1, kMatrixOfRun = 2, kBareMatrix = 3;
    static constexpr uint32_t kBaseZero = 4, kColumnOrder = 8, kBaseOne = 0x10, kRowOrder = 0x20;
    // These two are compared with all six low bits at once, before the bits are read as single
    // instructions.
    static constexpr uint32_t kAddFlags = 0x3F, kRemoveFlags = 0x3E;

    // The negative commands clear all the new flags. The last two forget a lock without lifting it.
    static constexpr int32_t kClearAndUnlock = -1, kClear = -2, kClearAndForgetLock = -3,
                             kForgetLock = -4, kFirstMask = -64;

    // The words that the first four stand for: one that unlocks, and one that leaves the lock be.
    static constexpr uint32_t kUnlockingWord = 0x40000000, kLockKeepingWord = 0x20000000;
    // A word with none of these bits leaves the flags alone: it can only lift a lock.
    static constexpr uint32_t kSettingBits = 0xF000FFFF;
};

// The kind is applied first and the single bits after it, so they can correct what MarkAsMatrix
// took from the context. Bits that set come after bits that clear, so base one wins if both base
// bits are given.
void FollowInstructions(VectorBlock& vector, uint32_t word, const MacroContext& context) {
    using F = FlagCommand;
    switch (word & F::kKindMask) {
        case F::kPlain: vector.flags.Clear(kMatrixFlags); break;
        case F::kMatrixOfRun: MarkAsMatrix(vector, context); break;
        case F::kBareMatrix: vector.flags.Set(VectFlag::Matrix); break;
    }
    if (word & F::kBaseZero) vector.flags.Clear(VectFlag::BaseOne);
    if (word & F::kColumnOrder) vector.flags.Clear(VectFlag::RowOrder);
    if (word & F::kBaseOne) vector.flags.Set(VectFlag::BaseOne);
    if (word & F::kRowOrder) vector.flags.Set(VectFlag::RowOrder);
}

struct CommandWord {
    uint32_t bits;
    bool isFromFlags;  // Then it sets the flags even where it is 0, which removes them all.
};

// Reduces the forms of a command to one word. Masks and the add and remove commands are worked out
// against the current flags; other positive commands are the word themselves.
CommandWord CommandWordOf(int32_t command, uint32_t flags) {
    using F = FlagCommand;
    // A mask is the negated command: -128 removes flag 0x80.
    if (command <= F::kFirstMask) return {flags & ~(-command & F::kNewFlags), true};
    if (command == F::kClearAndUnlock || command == F::kForgetLock) return {F::kUnlockingWord};
    if (command < 0) return {F::kLockKeepingWord};
    // Command 0xBF is 0x80 with all six low bits set, so it adds flag 0x80. 0xBE removes it.
    if ((command & F::kInstructions) == F::kAddFlags) {
        return {flags | (command & F::kNewFlags), true};
    }
    if ((command & F::kInstructions) == F::kRemoveFlags) {
        return {flags & ~(command & F::kNewFlags), true};
    }
    return {static_cast<uint32_t>(command)};
}

Error ApplyFlagCommand(VectorBlock& vector, int32_t command, const MacroContext& context) {
    using F = FlagCommand;
    // 0 and the unassigned commands from -5 to -63 change nothing.
    if (command == 0 || (command < F::kForgetLock && command > F::kFirstMask)) return Error::None;

    const CommandWord word = CommandWordOf(command, vector.flags.Bits());
    if (command == F::kClearAndForgetLock || command == F::kForgetLock) {
        // The flag goes before SetPageLock is called, so with kForgetLock that call finds no lock
        // marked on the vector.
        vector.flags.Clear(VectFlag::LockedPages);
    }
    if (word.bits != F::kLockKeepingWord) {
        // A word without the lock bit asks for unlocking, even if the command is about other
        // flags. A word made from the current flags carries the lock bit along, unless the command
        // removes it.
        const bool locks = (word.bits & uint32_t(VectFlag::LockedPages)) != 0;
        RETURN_IF_FAILED(SetPageLock(vector, locks, context.run->cells.winError));
    }

    FollowInstructions(vector, word.bits, context);
    if (!word.isFromFlags && (word.bits & F::kSettingBits) == 0) return Error::None;
    const auto kept = Flags<VectFlag>::FromBits(F::kInstructions) | VectFlag::LockedPages;
    const auto given = Flags<VectFlag>::FromBits(word.bits & F::kNewFlags);
    // The low six flag bits and the lock stay, and the rest is replaced. Lock aside, flags 0xC5
    // with word 0x100 become 0x105. The lock bit is left to SetPageLock, so the word's own copy is
    // masked out.
    vector.flags = (vector.flags & kept) | given.Without(kept);
    return Error::None;
}

Error VectSetType(Invocation& invocation) {
    constexpr int32_t kHighestType = 32;
    VectorBlock* vector = invocation.Holder(0);
    if (!vector || vector->IsPlaceholder()) return Error::WrongParameterType;

    const int32_t code = invocation.Int(1);
    const ElemType type = code == 0 ? vector->elemType : static_cast<ElemType>(code);
    // The range is tested first, so that a size is looked up only for codes from 0 to 32.
    if (code < 0 || code > kHighestType || VectElemSize(type) == 0) return Error::BadParameters;
    const bool changes = type != vector->elemType;
    // The bytes are reinterpreted, not converted: 10 bytes used become 2 elements of 4 bytes, and
    // the remainder is not counted.
    const int64_t count = changes ? vector->bytesUsed / VectElemSize(type) : vector->count;

    Shape shape{invocation.Int(2), invocation.Int(3)};
    if (IsMatrixType(type))
        RETURN_IF_FAILED(FitMatrixShape(count / DoublesPerElement(type), shape));
    if (shape.cols > 0 && shape.rows == 0) shape.rows = 1;

    // The vector is changed only from here on, so the errors above leave it intact. A failing flag
    // command below still leaves the new type and shape in place.
    vector->elemType = type;
    vector->count = count;
    vector->cols = shape.cols;
    vector->rows = shape.rows;
    if (changes) vector->flags.Clear(kMatrixFlags);
    // Comes after the old matrix flags are cleared and before the flag command, which can thus
    // override these marks.
    if (IsMatrixType(type) && invocation.Int(4) != FlagCommand::kClearAndUnlock)
        MarkAsMatrix(*vector, invocation.context);
    return ApplyFlagCommand(*vector, invocation.Int(4), invocation.context);
}

// MatrixInfo vector, row length, rows [, element size]
Error MatrixInfo(Invocation& invocation) {
    if (!invocation.IsVector(0)) return Error::WrongParameterType;
    // The header is copied first, so that assigning the results to variables cannot affect the
    // values still to be read.
    const VectorBlock header = *invocation.Vector(0);
    invocation.SetNumber(1, static_cast<double>(header.cols));
    invocation.SetNumber(2, static_cast<double>(header.rows));
    // A complex matrix reports the size of both doubles of an element.
    invocation.SetNumber(3, VectElemSize(header.elemType) * DoublesPerElement(header.elemType));
    return Error::None;
}

// SetMatrixBase base [, order]
Error SetMatrixBase(Invocation& invocation) {
    // Read as unsigned, a negative base becomes a large number, so one test leaves only 0 and 1.
    if (invocation.UInt32(0) > 1) return Error::BadParameters;
    invocation.context.matrixBase = invocation.Int(0);
    // Only the first letter counts. With other letters the order stays as it was.
    const char order = ToLower(*invocation.Text(1));
    if (order == 'r' || order == 'y') invocation.context.matrixRowOrder = true;
    if (order == 'c' || order == 'x') invocation.context.matrixRowOrder = false;
    return Error::None;
}

// GetMatrixBase base [, order]
Error GetMatrixBase(Invocation& invocation) {
    invocation.SetNumber(0, invocation.context.matrixBase);
    // Both texts start with a letter that SetMatrixBase understands, so the result can be passed
    // back to restore the order.
    return invocation.SetText(1, invocation.context.matrixRowOrder ? "row,col" : "x,y");
}

constexpr Builtin kVectorShapeBuiltins[] = {
    {Command::VectSetLen, VectSetLen},       {Command::VectSetType, VectSetType},
    {Command::MatrixInfo, MatrixInfo},       {Command::SetMatrixBase, SetMatrixBase},
    {Command::GetMatrixBase, GetMatrixBase},
};

}  // namespace

void RegisterVectorShapeBuiltins() { RegisterBuiltins(kVectorShapeBuiltins); }
