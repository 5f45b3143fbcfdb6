/*
 * Moves values between the evaluator and the Hn arithmetic. Operands are fetched as copies, the
 * work runs inside ComputeHn, which gives a failure back as an Error, and MakeHnOperand then puts
 * the result into a pool block. Operators go through HnBinaryOp, functions through HnElemFunction,
 * which draws on two tables that have to be filled beforehand. While a computation runs, a
 * thread-local stop check is polled, and the messages handled there may run macros; that is why
 * the arithmetic works on copies and not on the operands' blocks.
 */
#include "interp/operands/hn_operands.h"

#include <cmath>
#include <map>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/text.h"
#include "algorithms/hn/values/operators.h"
#include "base/scoped.h"
#include "interp/dispatch.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/pump.h"
#include "interp/values/hn_block.h"

namespace {

constexpr DWORD kMillisecondsBetweenPumps = 100;

// Has no message of its own, and is reported as a syntax error with this number.
constexpr Error kOperatorWithoutHnForm{237};

// When the computation of this thread began or last pumped, and what may stop it.
thread_local DWORD g_LastPump = 0;
// Points to a local of the running ComputeHn and is valid only until that returns; PumpNowAndThen
// reads it without a test.
thread_local const StopCheck* g_StopCheck = nullptr;

bool PumpNowAndThen() {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x64 it
    // gives 116, so a pump is due.
    if (GetTickCount() - g_LastPump < kMillisecondsBetweenPumps) return true;
    const bool running = g_StopCheck->KeepGoing(kAllMessages);
    // Read anew, since handling the messages may itself have taken longer than the interval.
    g_LastPump = GetTickCount();
    return running;
}

std::optional<HnOperator> HnOperatorOf(Operator what) {
    switch (what.op) {
        case Op::Add: return HnOperator::Add;
        case Op::Subtract: return HnOperator::Subtract;
        case Op::Multiply: return HnOperator::Multiply;
        case Op::Divide: return HnOperator::Divide;
        case Op::LeftDivide: return HnOperator::DivideInto;
        case Op::Power: return HnOperator::Power;
        case Op::And: return HnOperator::And;
        case Op::Or: return HnOperator::Or;
        case Op::Xor: return HnOperator::Xor;
        case Op::Div: return HnOperator::Div;
        case Op::Mod: return what.dotted ? HnOperator::PositiveMod : HnOperator::Mod;
        case Op::FMod: return HnOperator::FMod;
        case Op::ShiftLeft: return HnOperator::ShiftLeft;
        case Op::ShiftRight: return HnOperator::ShiftRight;
        // Comparisons end here too; HnBinaryOp then takes them to Holds.
        default: return std::nullopt;
    }
}

// Hn numbers have no rounding errors to allow for, so the tolerant comparisons are exact too.
bool Holds(Operator what, std::partial_ordering order) {
    // Unordered operands satisfy only the inequality: the other tests of a partial_ordering
    // against 0 are false for them.
    if (what.TestsEquality()) return order == 0;
    if (what.TestsInequality()) return order != 0;
    switch (what.op) {
        case Op::Less: return order < 0;
        case Op::Greater: return order > 0;
        case Op::LessEqual: return order <= 0;
        case Op::GreaterEqual: return order >= 0;
        default: FailHnComputation(kOperatorWithoutHnForm);
    }
}

std::map<Command, HnFunction> g_HnForms;
// A function stands in one of the two tables at most; each of the two Register functions looks
// into the other table before it adds.
std::map<Command, Handler> g_HnHandlers;

std::optional<HnFunction> HnFunctionOf(Command command) {
    const auto found = g_HnForms.find(command);
    return found != g_HnForms.end() ? std::optional(found->second) : std::nullopt;
}

Error KeepRemainder(const HnNumber& remainder, DivRemainder& kept) {
    RETURN_IF_FAILED(StoreHnNumber(remainder, kept.block.Holder()));
    kept.real = HnToDouble(remainder);
    return Error::None;
}

void ReleaseHnTemp(TempArrayPool& pool, const Value& operand) {
    // A borrowed block belongs to something other than the expression, so it must not go back to
    // the pool.
    if (operand.IsHn() && !operand.borrowed) pool.Release(operand.block);
}

}  // namespace

Error ComputeHn(const std::function<void()>& work) {
    const StopCheck stopCheck;
    // The pump may run a macro that computes with Hn numbers itself; the outer check is put back
    // when that inner computation ends.
    const ScopedValue current(g_StopCheck, &stopCheck);
    g_LastPump = GetTickCount();
    return RunHnComputation(PumpNowAndThen, work);
}

HnOperand FetchHnOperand(const Value& value) {
    if (const VectorBlock* block = value.Vector(); block && block->IsHn())
        return LoadHnValue(*block);
    // Arrays of other element types are refused here as well, since only a real scalar can become
    // a PlainNumber.
    if (!value.IsScalar() || value.IsComplex()) FailHnComputation(Error::WrongDataType);
    return PlainNumber{value.re,
                       value.ext.HasValue() ? std::optional(value.AsR80()) : std::nullopt};
}

Error MakeHnOperand(TempArrayPool& pool, const HnOperand& result, Value& value) {
    const auto* hn = std::get_if<HnValue>(&result);
    if (!hn) {
        value = Value::FromReal(HnOperandDouble(result));
        return Error::None;
    }
    VectorBlock* block = pool.Take(ElemType::Hn, HnStoredWords(hn->number));
    if (!block) return Error::OutOfMemory;
    StoreHnValue(*hn, *block);
    value = Value::FromArray(block);
    return Error::None;
}

Error ReturnHn(Invocation& invocation, const std::function<HnOperand()>& work) {
    HnOperand result;
    RETURN_IF_FAILED(ComputeHn([&] { result = work(); }));
    return MakeHnOperand(invocation.Pool(), result, invocation.result);
}

Error HnParseLiteral(MacroContext& context, Cursor& cursor, Value& value) {
    std::string_view text = cursor;
    HnOperand literal;
    RETURN_IF_FAILED(ComputeHn([&] { literal = HnParseLiteral(text); }));
    // Parsing takes the literal off the front of text, so what is left begins behind it. After a
    // failure the cursor still stands at the zero.
    cursor = text.data();
    return MakeHnOperand(context.eval->pool, literal, value);
}

Error NumberToHn(MacroContext& context, Value& value) {
    HnOperand converted;
    RETURN_IF_FAILED(ComputeHn([&] { converted = ToHnValue(FetchHnOperand(value)); }));
    return MakeHnOperand(context.eval->pool, converted, value);
}

Error HnBinaryOp(MacroContext& context, Operator what, Value& left, Value& right) {
    HnOperand result;
    std::optional<HnNumber> remainder;
    RETURN_IF_FAILED(ComputeHn([&] {
        HnOperand a = FetchHnOperand(left);
        HnOperand b = FetchHnOperand(right);
        if (const auto op = HnOperatorOf(what)) {
            HnOperatorResult outcome = HnBinaryOp(*op, std::move(a), std::move(b));
            result = std::move(outcome.value);
            remainder = std::move(outcome.remainder);
        } else {
            const bool holds = Holds(what, HnCompareOperands(std::move(a), std::move(b)));
            result = PlainNumber{holds ? 1.0 : 0.0};
        }
    }));
    // Stored only once the computation has succeeded, so a failed division leaves the remainder of
    // an earlier one in place.
    if (remainder) RETURN_IF_FAILED(KeepRemainder(*remainder, context.eval->divRemainder));
    TempArrayPool& pool = context.eval->pool;
    // The result no longer depends on the operands, so their blocks go back first and may serve
    // for it at once.
    ReleaseHnTemp(pool, left);
    ReleaseHnTemp(pool, right);
    return MakeHnOperand(pool, result, left);
}

void RegisterHnForms(std::span<const HnForm> forms) {
    for (const auto& [function, form] : forms) {
        if (g_HnHandlers.contains(function) || !g_HnForms.emplace(function, form).second)
            NoteRegistrationClash(KeywordName(function));
    }
}

void RegisterHnHandlers(std::span<const Builtin> handlers) {
    for (const auto& [function, handler, attributes] : handlers) {
        if (g_HnForms.contains(function) || !g_HnHandlers.emplace(function, handler).second)
            NoteRegistrationClash(KeywordName(function));
    }
}

// Two cases leave the call to the evaluation on doubles: no entry in either table, and a form that
// yields no result for these operands. An error, by contrast, ends the call.
std::optional<Error> HnElemFunction(Invocation& invocation) {
    if (const auto handler = g_HnHandlers.find(invocation.command); handler != g_HnHandlers.end())
        return handler->second(invocation);
    const auto function = HnFunctionOf(invocation.command);
    if (!function) return std::nullopt;
    std::optional<HnValue> result;
    RETURN_IF_FAILED(ComputeHn([&] {
        const auto y =
            invocation.Has(1) ? std::optional(FetchHnOperand(invocation.Given(1))) : std::nullopt;
        result = HnElemFunction(*function, FetchHnOperand(invocation.Given(0)), y);
    }));
    if (!result) return std::nullopt;
    return MakeHnOperand(invocation.Pool(), *std::move(result), invocation.result);
}

std::string HnFormatText(const VectorBlock& number, bool hexadecimal, int digits) {
    // The caller is in the middle of building a text, so no macro may run here.
    std::string text;
    // Without a pump the formatting cannot be stopped by the user; a failure comes out as the text
    // TooLong, since there is no Error to return.
    const Error error = RunHnComputation(nullptr, [&] {
        const HnNumber x = LoadHnNumber(HnWords(number));
        text = hexadecimal ? HnToHexText(x, digits) : HnToDecimalText(x, digits);
    });
    return Failed(error) ? "TooLong" : text;
}
