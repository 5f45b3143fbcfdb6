// VectSet and Append, the command behind "&=".

#include <string>

#include "base/numbers/convert.h"
#include "base/text.h"
#include "interp/dispatch.h"
#include "interp/operands/vector_assignment.h"
#include "interp/run/error_report.h"
#include "interp/values/string_list.h"
#include "numeric/builtins.h"
#include "platform/wide_text.h"

namespace {

// The statement counts as done when the target could not be given its new size.
Error FailedResize(Invocation& invocation, Error error) {
    // Only CannotCreateVector is turned into the milder outcome. Other errors, and success, pass
    // through unchanged.
    return error == Error::CannotCreateVector ? EndsStatementOnly(invocation.context, error)
                                              : error;
}

// VectSet target, vector or text or number
Error VectSet(Invocation& invocation) {
    Value& source = invocation.MutableValue(1);
    // A target with a part, such as a range, goes through the general assignment. The code below
    // deals with the whole vector.
    if (invocation[0].part.kind != RefKind::Missing)
        return Assign(invocation.context, invocation[0].part, source);
    // This check must come before Holder(0) is used below.
    if (!invocation.Variable(0).Holder()) return Error::Internal;

    // A reference to the holder's pointer, so that an assignment that replaces the block also
    // updates the variable.
    VectorBlock*& target = invocation.Holder(0);
    if (const VectorBlock* vector = source.Vector()) {
        return FailedResize(invocation, AssignVector(target, *vector, AssignMode::Convert));
    }
    if (const char* text = source.Text())
        return FailedResize(invocation, AssignTextToVector(target, text));
    // A number goes into the elements that are already there. FillVector gets the block and not
    // the holder, so unlike the two cases above it has no new size to report.
    FillVector(*target, source);
    return Error::None;
}

// Takes the value as a vector, then as text, then as a number, and refuses the rest. The first two
// can fail for lack of room, which FailedResize handles.
Error AppendToVector(Invocation& invocation) {
    VectorBlock*& target = invocation.Holder(0);
    if (const VectorBlock* vector = invocation.Vector(1)) {
        return FailedResize(invocation, AppendVector(target, *vector));
    }
    if (invocation.IsText(1))
        return FailedResize(invocation, AppendTextToVector(target, invocation.Text(1)));
    if (!invocation.IsNumber(1)) return Error::WrongParameterType;
    // A variable's number is passed on as a real, while a value given directly keeps the type it
    // came with.
    return AppendNumber(target, invocation.IsVariable(1) ? Value::FromReal(invocation.Number(1))
                                                         : invocation.Given(1));
}

// Turns a character code into text, rounding it first: 65.2 gives "A".
std::string CharacterText(double number) {
    const auto code = static_cast<uint32_t>(RoundToInt64(number));
    // Codes from 256 to 65535 do not fit in one byte, so they are written in escaped form.
    if (code > UINT8_MAX && code <= UINT16_MAX) return WideToEscaped(std::wstring(1, code));
    // For other codes only the low byte counts: 65601 is 65536 + 65 and gives "A".
    return static_cast<char>(code) == '\0' ? "" : std::string(1, static_cast<char>(code));
}

Error AppendToText(Invocation& invocation) {
    const VarRef target = invocation.Variable(0);
    if (const VectorBlock* block = invocation.Vector(1)) {
        const char* bytes = block->Data<char>();
        // The vector's bytes are read as text whatever its element type, up to the first zero
        // byte. The capacity is the limit, so a vector without a terminator is not read past its
        // end.
        RETURN_IF_FAILED(target.AppendText({bytes, StrLenLimit(bytes, block->DataCapacity())}));
    } else if (invocation.IsText(1)) {
        RETURN_IF_FAILED(target.AppendText(invocation.Text(1)));
    } else {
        RETURN_IF_FAILED(target.AppendText(CharacterText(invocation.Number(1))));
    }
    // Reached only after a successful append, since the failures above return first.
    invocation.NotifyChange(0);
    return Error::None;
}

// A list can be appended to itself, hence the count beforehand.
Error AppendToList(Invocation& invocation) {
    const double target = invocation.Number(0);
    if (invocation.IsText(1)) return invocation.Lists().AddItem(target, invocation.Text(1));
    // A list is accepted as the source only through a variable. A number given directly leaves the
    // source null and is refused below.
    const NameTable* source =
        invocation.IsVariable(1) ? invocation.Lists().Table(invocation.Number(1)) : nullptr;
    if (!source) return Error::WrongParameterType;
    // Entries are numbered from 1. If an item fails, the loop stops and those added before it stay
    // in the list.
    for (EntryNumber k = 1, count = source->Highest(); k <= count; ++k) {
        RETURN_IF_FAILED(invocation.Lists().AddItem(target, source->Name(k)));
    }
    return Error::None;
}

// Append vector or string or list, value
Error Append(Invocation& invocation) {
    const VarRef target = invocation.Variable(0);
    // The target's own kind picks the handler: text first, then a vector, and last a number, which
    // must belong to an existing list.
    if (target.HasText()) return AppendToText(invocation);
    if (target.Kind() == VarKind::Object) return AppendToVector(invocation);
    return invocation.Lists().Table(target.GetNumber()) ? AppendToList(invocation)
                                                        : Error::WrongParameterType;
}

constexpr Builtin kVectorSetBuiltins[] = {
    {Command::Append, Append, Attribute::OwnWriters},
    {Command::VectSet, VectSet, Attribute::AssignsRanges},
};

}  // namespace

void RegisterVectorSetBuiltins() { RegisterBuiltins(kVectorSetBuiltins); }
