#include "interp/cache/expression_tree.h"

#include <string>

#include "interp/dispatch.h"

namespace {

// Each kind of node is a function of the run, with what it has captured.
template <typename Tree, typename Function>
std::unique_ptr<Tree> MakeNode(Function function) {
    struct Node final : Tree {
        explicit Node(Function function) : function(std::move(function)) {}
        std::invoke_result_t<Function, TreeRun&> Compute(TreeRun& run) override {
            return function(run);
        }
        Function function;
    };
    return std::make_unique<Node>(std::move(function));
}

double ResultOf(TreeRun& run, Error error, const Value& result) {
    const bool isPlain = !Failed(error) && result.IsPlainReal() && !result.isAddress;
    return isPlain ? UnlessNaN(run, result.re) : run.Decline();
}

// The subscripts of one that is marked as a matrix may count from 1.
bool HoldsPlainReals(const VectorBlock& block) {
    return block.elemType <= ElemType::Double && block.aux == 0 && !block.IsBigString() &&
           !block.IsMatrix();
}

// The text path copies literals into the scratch area, and it is for it to say what still fits
// there. Below this mark, all the literals of a line do.
constexpr size_t kSafeScratchUse = StrScratch::kCopyLimit / 2;

// The operator is a constant, so the compiler keeps only its case.
template <Op kOp>
RealTreePtr MakeKnownOperation(RealTreePtr left, RealTreePtr right) {
    return MakeNode<RealTree>([left = std::move(left), right = std::move(right)](TreeRun& run) {
        double value = left->Eval(run);
        (void)ApplyRealOperator({kOp}, value, right->Eval(run), run.context.eval->divRemainder);
        return value;
    });
}

// A string or a plain vector.
bool PassesAsItself(VarRef found) {
    return found.Vector() ? HoldsPlainReals(*found.Vector()) : found.Kind() == VarKind::String;
}

}  // namespace

void Argument::AddTo(Invocation& invocation, TreeRun& run) {
    Param& param = invocation.Add();
    param.letter = letter;
    if (real) {
        param.value = Value::FromReal(real->Eval(run));
    } else if (text) {
        param.value = Value::FromText(text->Eval(run));
    } else {
        const VarRef found = variable->Variable(run.context);
        param.value = PassesAsItself(found) ? Value::FromVariable(found) : run.Decline<Value>();
    }
}

// The same value, for a parameter list that the caches take apart themselves.
Value Argument::Eval(TreeRun& run) {
    if (real) return Value::FromReal(real->Eval(run));
    if (text) return Value::FromText(text->Eval(run));
    const VarRef found = variable->Variable(run.context);
    return PassesAsItself(found) ? Value::FromVariable(found) : run.Decline<Value>();
}

VectorBlock* ElementSite::Find(TreeRun& run, int32_t& index) {
    index = RoundToInt(index_->Eval(run));
    const VarEntry* entry = vector_.Find(run.context);
    VectorBlock* block = entry && entry->kind == VarKind::Object ? entry->vector : nullptr;
    const bool exists = block && HoldsPlainReals(*block) && index >= 0 && index < block->count;
    return exists && !run.declined ? block : run.Decline<VectorBlock*>();
}

RealTreePtr MakeConstant(double value) {
    auto leaf = std::make_unique<RealTree>();
    leaf->constant = value;
    return leaf;
}

RealTreePtr MakeNumberVariable(std::string_view name) {
    auto leaf = std::make_unique<RealTree>();
    leaf->variable.emplace(name);
    return leaf;
}

RealTreePtr MakeElement(ElementSite element) {
    return MakeNode<RealTree>([element = std::move(element)](TreeRun& run) mutable {
        int32_t index;
        const VectorBlock* block = element.Find(run, index);
        return UnlessNaN(run, VectGetDouble(block, index));
    });
}

RealTreePtr MakeNegation(RealTreePtr operand) {
    return MakeNode<RealTree>(
        [operand = std::move(operand)](TreeRun& run) { return -operand->Eval(run); });
}

RealTreePtr MakeOperation(Operator what, RealTreePtr left, RealTreePtr right) {
    switch (what.op) {
        case Op::Add: return MakeKnownOperation<Op::Add>(std::move(left), std::move(right));
        case Op::Subtract:
            return MakeKnownOperation<Op::Subtract>(std::move(left), std::move(right));
        case Op::Multiply:
            return MakeKnownOperation<Op::Multiply>(std::move(left), std::move(right));
        case Op::Divide: return MakeKnownOperation<Op::Divide>(std::move(left), std::move(right));
        case Op::Less: return MakeKnownOperation<Op::Less>(std::move(left), std::move(right));
        case Op::Greater: return MakeKnownOperation<Op::Greater>(std::move(left), std::move(right));
        case Op::LessEqual:
            return MakeKnownOperation<Op::LessEqual>(std::move(left), std::move(right));
        case Op::GreaterEqual:
            return MakeKnownOperation<Op::GreaterEqual>(std::move(left), std::move(right));
        default: break;
    }
    return MakeNode<RealTree>(
        [what, left = std::move(left), right = std::move(right)](TreeRun& run) {
            double value = left->Eval(run);
            const double operand = right->Eval(run);

            // DIV leaves its remainder behind. The text path would leave the same, if it came this
            // far.
            return run.declined || Failed(ApplyRealOperator(what, value, operand,
                                                            run.context.eval->divRemainder))
                       ? run.Decline()
                       : value;
        });
}

RealTreePtr MakeComparison(StringComparison compare, TextTreePtr left, TextTreePtr right) {
    return MakeNode<RealTree>(
        [compare, left = std::move(left), right = std::move(right)](TreeRun& run) {
            const char* first = left->Eval(run);
            return compare(first, right->Eval(run));
        });
}

RealTreePtr MakeBuiltinCall(Command function, std::vector<Argument> arguments) {
    return MakeNode<RealTree>([function, arguments = std::move(arguments)](TreeRun& run) mutable {
        // The parameters of the calls around this one may have used up the slots.
        if (run.context.eval->parameterSlots + std::ssize(arguments) > kMaxParams)
            return run.Decline();
        int& slots = run.context.eval->parameterSlots;
        const int slotsBefore = slots;
        Invocation invocation(run.context, function);
        for (Argument& argument : arguments) {
            argument.AddTo(invocation, run);
            ++slots;
        }
        slots = slotsBefore;
        return run.declined ? 0 : ResultOf(run, EvalFunction(invocation), invocation.result);
    });
}

RealTreePtr MakeSystemVariable(SysVar variable, RealTreePtr argument) {
    return MakeNode<RealTree>([variable, argument = std::move(argument)](TreeRun& run) {
        const int32_t number = argument ? RoundToInt(argument->Eval(run)) : 0;
        if (number < 0 || run.declined) return run.Decline();
        Value value;
        return ResultOf(run, ReadSystemVariable(run.context, variable, number, value), value);
    });
}

TextTreePtr MakeLiteral(std::string_view text) {
    return MakeNode<TextTree>([text = std::string(text)](TreeRun& run) {
        return run.scratch.Used() < kSafeScratchUse ? text.c_str() : run.Decline("");
    });
}

TextTreePtr MakeStringVariable(std::string_view name) {
    return MakeNode<TextTree>([site = VariableSite(name)](TreeRun& run) mutable -> const char* {
        const VarRef found = site.Variable(run.context);
        return found.Kind() == VarKind::String ? found.Text() : run.Decline("");
    });
}

TextTreePtr MakeFormatted(const NumberFormat& format, RealTreePtr operand) {
    return MakeNode<TextTree>([format, operand = std::move(operand)](TreeRun& run) -> const char* {
        const Value number = Value::FromReal(operand->Eval(run));
        const char* text = run.scratch.Push(ApplyNumberFormat(format, number), kSafeScratchUse);
        return text ? text : run.Decline("");
    });
}

TextTreePtr MakeJoined(std::vector<TextTreePtr> pieces) {
    return MakeNode<TextTree>([pieces = std::move(pieces)](TreeRun& run) -> const char* {
        const char* joined = run.scratch.Top();
        size_t end = run.scratch.Used();
        for (const TextTreePtr& piece : pieces) {
            const char* text = piece->Eval(run);
            run.scratch.DropTo(end);
            if (!run.scratch.Push(text, kSafeScratchUse)) return run.Decline("");
            end = run.scratch.Used() - 1;
        }
        return joined;
    });
}
