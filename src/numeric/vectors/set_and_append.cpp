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
Error FailedResize(Call& call, Error error) {
    return error == Error::CannotCreateVector ? EndsStatementOnly(call.context, error) : error;
}

// VectSet target, vector or text or number
Error VectSet(Call& call) {
    Value& source = call.MutableValue(1);
    if (call[0].part.kind != RefKind::Missing) return Assign(call.context, call[0].part, source);
    if (!call.Variable(0).Holder()) return Error::Internal;

    VectorBlock*& target = call.Holder(0);
    if (const VectorBlock* vector = source.Vector()) {
        return FailedResize(call, AssignVector(target, *vector, AssignMode::Convert));
    }
    if (const char* text = source.Text())
        return FailedResize(call, AssignTextToVector(target, text));
    FillVector(*target, source);
    return Error::None;
}

Error AppendToVector(Call& call) {
    VectorBlock*& target = call.Holder(0);
    if (const VectorBlock* vector = call.Vector(1)) {
        return FailedResize(call, AppendVector(target, *vector));
    }
    if (call.IsText(1)) return FailedResize(call, AppendTextToVector(target, call.Text(1)));
    if (!call.IsNumber(1)) return Error::WrongParameterType;
    return AppendNumber(target,
                        call.IsVariable(1) ? Value::FromReal(call.Number(1)) : call.Given(1));
}

std::string CharacterText(double number) {
    const auto code = static_cast<uint32_t>(RoundToInt64(number));
    if (code > UINT8_MAX && code <= UINT16_MAX) return WideToEscaped(std::wstring(1, code));
    return static_cast<char>(code) == '\0' ? "" : std::string(1, static_cast<char>(code));
}

Error AppendToText(Call& call) {
    const VarRef target = call.Variable(0);
    if (const VectorBlock* block = call.Vector(1)) {
        const char* bytes = block->Data<char>();
        RETURN_IF_FAILED(target.AppendText({bytes, StrLenLimit(bytes, block->DataCapacity())}));
    } else if (call.IsText(1)) {
        RETURN_IF_FAILED(target.AppendText(call.Text(1)));
    } else {
        RETURN_IF_FAILED(target.AppendText(CharacterText(call.Number(1))));
    }
    call.NotifyChange(0);
    return Error::None;
}

// A list can be appended to itself, hence the count beforehand.
Error AppendToList(Call& call) {
    const double target = call.Number(0);
    if (call.IsText(1)) return call.Lists().AddItem(target, call.Text(1));
    const NameTable* source = call.IsVariable(1) ? call.Lists().Table(call.Number(1)) : nullptr;
    if (!source) return Error::WrongParameterType;
    for (EntryNumber k = 1, count = source->Highest(); k <= count; ++k) {
        RETURN_IF_FAILED(call.Lists().AddItem(target, source->Name(k)));
    }
    return Error::None;
}

// Append vector or string or list, value
Error Append(Call& call) {
    const VarRef target = call.Variable(0);
    if (target.HasText()) return AppendToText(call);
    if (target.Kind() == VarKind::Object) return AppendToVector(call);
    return call.Lists().Table(target.GetNumber()) ? AppendToList(call) : Error::WrongParameterType;
}

constexpr Builtin kVectorSetBuiltins[] = {
    {Command::Append, Append},
    {Command::VectSet, VectSet, Attribute::AssignsRanges},
};

}  // namespace

void RegisterVectorSetBuiltins() { RegisterBuiltins(kVectorSetBuiltins); }
