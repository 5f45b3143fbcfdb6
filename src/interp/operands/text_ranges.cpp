#include "interp/operands/text_ranges.h"

#include <cstring>

#include "interp/operands/selection_walk.h"
#include "interp/operands/subscripts.h"
#include "interp/operands/vector_assignment.h"

namespace {

bool IsStraightRange(const Reference& range) {
    return !range.selection.indexBlock && ColumnAxis(range.selection).IsStraight();
}

bool IsWithinCapacity(const Reference& character) {
    return character.index >= 0 && static_cast<size_t>(character.index) <= character.var.Capacity();
}

// The part of a range that lies within `length` bytes.
struct Cut {
    Cut(const IndexSelection& range, size_t length)
        : start(std::min<size_t>(range.firstCol, length)),
          end(std::min<size_t>(start + range.cols, length)),
          tail(length - end) {}

    size_t Size() const { return end - start; }

    void Replace(char* bytes, std::string_view text) const {
        std::memmove(bytes + start + text.size(), bytes + end, tail);
        std::ranges::copy(text, bytes + start);
    }

    size_t start;
    size_t end;
    size_t tail;
};

Error ReplaceInText(const Reference& range, std::string_view text) {
    const Cut cut(range.selection, range.var.Length());
    const size_t length = cut.start + text.size() + cut.tail;
    RETURN_IF_FAILED(range.var.GrowStringVar(length));
    cut.Replace(range.var.Text(), text);
    range.var.SetLength(length);
    return Error::None;
}

// A longer text pushes the following bytes aside; a shorter one leaves them where they are.
Error ReplaceInBytes(VectorBlock*& bytes, const IndexSelection& range, std::string_view text) {
    IndexSelection replaced = range;
    replaced.cols = static_cast<int32_t>(std::min<size_t>(range.cols, text.size()));
    const Cut cut(replaced, bytes->count);
    if (Failed(VectAlloc(bytes, cut.start + text.size() + cut.tail, ElemType::None,
                         VectOption::Keep))) {
        return Error::CannotCreateVector;
    }
    cut.Replace(bytes->Data<char>(), text);
    return Error::None;
}

// Each character becomes a number, and the range is as long as the text.
Error StoreCharacterCodes(Reference range, ElemType type, std::string_view text) {
    VectorPtr codes;
    RETURN_IF_FAILED(VectAlloc(codes.Holder(), 0, type));
    RETURN_IF_FAILED(AssignTextToVector(codes.Holder(), text));
    codes->rows = 1;
    codes->cols = ElementCount(*codes);
    if (IsStraightRange(range)) range.selection.cols = static_cast<int32_t>(text.size());
    return AssignSubArray(range, *codes);
}

}  // namespace

bool IsTextRange(const Reference& range) {
    return range.var.HasText() && (range.kind == RefKind::Substring || IsStraightRange(range));
}

uint8_t ReadCharacter(const Reference& character) {
    return IsWithinCapacity(character) ? character.var.Text()[character.index] : 0;
}

Error WriteCharacter(const Reference& character, uint8_t code) {
    const VarRef variable = character.var;
    if (!variable.HasText()) return Error::WrongParameterType;
    if (character.index < 0) return Error::NegativeIndex;
    if (Failed(variable.GrowStringVar(character.index + size_t{1}))) return Error::OutOfMemory;
    variable.Text()[character.index] = static_cast<char>(code);
    variable.Text()[variable.Capacity()] = '\0';
    return Error::None;
}

Error CharacterAddress(const Reference& character, void*& address) {
    constexpr size_t kEmptyAreaSize = 256;
    static char emptyArea[kEmptyAreaSize];
    if (character.index < 0) return Error::NegativeIndex;
    address = IsWithinCapacity(character) ? character.var.Text() + character.index
                                          : std::memset(emptyArea, 0, kEmptyAreaSize);
    return Error::None;
}

std::string_view SubstringText(const Reference& substring) {
    const Cut cut(substring.selection, substring.var.Length());
    return {substring.var.Text() + cut.start, cut.Size()};
}

Error FillStrRange(const Reference& range, char character) {
    const IndexSelection& selection = range.selection;
    if (selection.cols <= 0) return Error::None;
    const size_t length = range.var.Length();
    const size_t end = size_t(selection.firstCol) + selection.cols;
    if (Failed(range.var.GrowStringVar(end))) return Error::CannotCreateVector;
    std::memset(range.var.Text() + selection.firstCol, character, selection.cols);
    if (end > length) range.var.SetLength(end);
    return Error::None;
}

Error StrSetRange(const Reference& range, std::string_view text) {
    if (IsTextRange(range)) return ReplaceInText(range, text);
    const VectorBlock* block = range.var.Vector();
    if (!block) return Error::WrongParameterType;
    if (block->elemType == ElemType::UInt8 && IsPlainVector(*block) && IsStraightRange(range)) {
        return ReplaceInBytes(*range.var.Holder(), range.selection, text);
    }
    return StoreCharacterCodes(range, block->elemType, text);
}
