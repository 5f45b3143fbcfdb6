#include "interp/cache/expression_tree.h"

#include <string>

#include "interp/dispatch.h"

// Arithmetic is the shared step for operators without one of their own, and it needs the operator
// as its operand, which MakeOperation passes along.
CodeOp KnownOperation(Op op) {
    switch (op) {
        case Op::Add: return CodeOp::Add;
        case Op::Subtract: return CodeOp::Subtract;
        case Op::Multiply: return CodeOp::Multiply;
        case Op::Divide: return CodeOp::Divide;
        case Op::Less: return CodeOp::Less;
        case Op::Greater: return CodeOp::Greater;
        case Op::LessEqual: return CodeOp::LessEqual;
        case Op::GreaterEqual: return CodeOp::GreaterEqual;
        default: return CodeOp::Arithmetic;
    }
}

namespace {

// Whether a node is asked for its code, or for its value.
template <typename With>
constexpr bool kWritesCode = std::is_same_v<std::remove_cvref_t<With>, CodeWriter>;

// Each kind of node is one function of what it has captured, which either evaluates the node in a
// run or writes its code.
template <typename Tree, typename Function>
std::unique_ptr<Tree> MakeNode(Function function) {
    // The function is a generic lambda, compiled once for TreeRun and once for CodeWriter. Its `if
    // constexpr` keeps one branch in each, so the two may return different types; for TreeRun it
    // must deduce just what the tree's Compute returns, or the override does not compile.
    struct Node final : Tree {
        explicit Node(Function function) : function(std::move(function)) {}
        std::invoke_result_t<Function&, TreeRun&> Compute(TreeRun& run) override {
            return function(run);
        }
        void WriteCode(CodeWriter& code) override { function(code); }
        Function function;
    };
    return std::make_unique<Node>(std::move(function));
}

// An error of the evaluator is not reported from here: it becomes a decline, as does a result that
// is no plain real or is an address.
double ResultOf(TreeRun& run, Error error, const Value& result) {
    const bool isPlain = !Failed(error) && result.IsPlainReal() && !result.isAddress;
    return isPlain ? UnlessNaN(run, result.re) : run.Decline();
}

// The text path copies literals into the scratch area, and it is for it to say what still fits
// there. Below this mark, all the literals of a line do.
constexpr size_t kSafeScratchUse = StrScratch::kCopyLimit / 2;
// Ties the limit of the trees to the room that code has for texts: whoever changes one must change
// the other.
static_assert(kSafeScratchUse == OperandStack::kTextRoom);

// A constant or a variable, which an operator reads without a step of its own.
CodeWriter::Leaf LeafOf(const RealTree& tree) {
    // The leaf points into the tree, so the tree must stay in place while the writer uses it.
    // Nodes from MakeNode set neither member and give an empty leaf, which means that they write
    // steps of their own.
    if (tree.variable) return {.variable = &*tree.variable};
    if (tree.constant) return {.constant = &tree.constant};
    return {};
}

// The operator is a constant, so the compiler keeps only its case.
template <Op kOp>
RealTreePtr MakeKnownOperation(RealTreePtr left, RealTreePtr right) {
    return MakeNode<RealTree>([left = std::move(left), right = std::move(right)](auto& with) {
        if constexpr (kWritesCode<decltype(with)>) {
            // For `x * 2 + y`, the sum first lets the product write itself, with x and 2 as leaves
            // of its operator; y then comes back as a leaf too. That makes two operators and no
            // separate reads asked for here. Left must come before right, as the stack expects its
            // operands in that order.
            const CodeWriter::Leaf leftLeaf = left->WriteOperand(with);
            const CodeWriter::Leaf rightLeaf = right->WriteOperand(with);
            with.AddOperator(KnownOperation(kOp), leftLeaf, rightLeaf);
        } else {
            // No test for a decline here: the mark stays in the run, and the number is then
            // worthless.
            double value = left->Eval(with);
            (void)ApplyRealOperator({kOp}, value, right->Eval(with),
                                    with.context.eval->divRemainder);
            return value;
        }
    });
}

// A string or a plain vector.
bool PassesAsItself(VarRef found) {
    return found.Vector() ? HoldsPlainReals(*found.Vector()) : found.Kind() == VarKind::String;
}

}  // namespace

// The subscripts of one that is marked as a matrix may count from 1.
bool HoldsPlainReals(const VectorBlock& block) {
    // The first test relies on the order of ElemType: whatever is listed after Double is refused.
    return block.elemType <= ElemType::Double && block.aux == 0 && !block.IsBigString() &&
           !block.IsMatrix();
}

// Gives the block that holds the element, not the element, or null if the variable is no plain
// vector or the index lies outside it. With a count of 3, the indices 0 to 2 pass, while -1 and 3
// give null.
VectorBlock* FindPlainElement(MacroContext& context, VariableSite& vector, int32_t index) {
    const VarEntry* entry = vector.Find(context);
    VectorBlock* block = entry && entry->kind == VarKind::Object ? entry->vector : nullptr;
    const bool exists = block && HoldsPlainReals(*block) && index >= 0 && index < block->count;
    return exists ? block : nullptr;
}

void RealTree::WriteCode(CodeWriter& code) {
    if (variable) {
        // The second argument of Add is how the step changes the depth of the stack: 1 for a value
        // pushed, 0 for one replaced, -1 where two become one.
        code.Add(CodeOp::ReadNumber, 1, code.Variable(variable->Name()));
    } else {
        code.Add(CodeOp::Number, 1, code.Number(constant.value_or(0)));
    }
}

// Writes nothing for a constant or a variable, so the caller must hand the returned leaf to the
// step that reads it, or the operand is lost.
CodeWriter::Leaf RealTree::WriteOperand(CodeWriter& code) {
    const CodeWriter::Leaf leaf = LeafOf(*this);
    if (!leaf.constant && !leaf.variable) WriteCode(code);
    return leaf;
}

void Argument::AddTo(Invocation& invocation, TreeRun& run) {
    Param& param = invocation.Add();
    param.letter = letter;
    if (real) {
        param.value = Value::FromReal(real->Eval(run));
    } else if (text) {
        param.value = Value::FromText(text->Eval(run));
    } else {
        const VarRef found = variable->Variable(run.context);
        // The kind is tested at each run, since the variable may hold something else by then.
        // After a decline the parameter is still in the list, so the caller must not make the
        // call.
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

void Argument::WriteCode(CodeWriter& code, int site) {
    // A variable is named in the parameter step itself and puts nothing on the stack; a number or
    // a text is pushed first, and the step then takes it from there.
    if (variable) return code.AddParameter(site, letter, code.Variable(variable->Name()));
    real ? real->WriteCode(code) : text->WriteCode(code);
    code.AddParameter(site, letter);
}

VectorBlock* ElementSite::Find(TreeRun& run, int32_t& index) {
    index = RoundToInt(index_->Eval(run));
    VectorBlock* block = FindPlainElement(run.context, vector_, index);
    // The block alone proves nothing: an index that declined has still given some number, which
    // may happen to be a valid subscript.
    return block && !run.declined ? block : run.Decline<VectorBlock*>();
}

int ElementSite::WriteCode(CodeWriter& code) {
    index_->WriteCode(code);
    return code.Variable(vector_.Name());
}

// Unlike the one above, it leaves a constant or variable index unwritten and returns it in
// `index`, for the step that reads the element.
int ElementSite::WriteCode(CodeWriter& code, CodeWriter::Leaf& index) {
    index = index_->WriteOperand(code);
    return code.Variable(vector_.Name());
}

// Leaves are plain RealTree objects rather than nodes of MakeNode, since LeafOf recognises them by
// these members.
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
    // The lambda is mutable because looking up the element is not a const operation on its site.
    return MakeNode<RealTree>([element = std::move(element)](auto& with) mutable {
        if constexpr (kWritesCode<decltype(with)>) {
            CodeWriter::Leaf index;
            const int vector = element.WriteCode(with, index);
            with.ReadElement(vector, index);
        } else {
            int32_t index;
            const VectorBlock* block = element.Find(with, index);
            return UnlessNaN(with, VectGetDouble(block, index));
        }
    });
}

RealTreePtr MakeMember(MemberSite member) {
    return MakeNode<RealTree>([member = std::move(member)](auto& with) mutable {
        if constexpr (kWritesCode<decltype(with)>) {
            with.Add(CodeOp::ReadMember, 1, with.Member(member));
        } else {
            const VarEntry* entry = member.Find(with.context);
            // The member is looked up at each run, and one that is missing or no longer a number
            // declines.
            const bool isNumber = entry && entry->kind == VarKind::Number;
            return isNumber ? UnlessNaN(with, entry->number) : with.Decline();
        }
    });
}

RealTreePtr MakeNegation(RealTreePtr operand) {
    return MakeNode<RealTree>([operand = std::move(operand)](auto& with) {
        if constexpr (kWritesCode<decltype(with)>) {
            operand->WriteCode(with);
            with.Add(CodeOp::Negate, 0);
        } else {
            return -operand->Eval(with);
        }
    });
}

RealTreePtr MakeOperation(Operator what, RealTreePtr left, RealTreePtr right) {
    // Each operator listed here needs its case in KnownOperation too. Without it, the code would
    // get an Arithmetic step that does not say which operator is meant.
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
    return MakeNode<RealTree>([what, left = std::move(left), right = std::move(right)](auto& with) {
        if constexpr (kWritesCode<decltype(with)>) {
            // Both operands are written as steps, even constants and variables, because Arithmetic
            // gets no leaves.
            left->WriteCode(with);
            right->WriteCode(with);
            with.Add(CodeOp::Arithmetic, -1, with.Operator(what));
        } else {
            double value = left->Eval(with);
            const double operand = right->Eval(with);

            // DIV leaves its remainder behind. The text path would leave the same, if it came this
            // far.
            return with.declined || Failed(ApplyRealOperator(what, value, operand,
                                                             with.context.eval->divRemainder))
                       ? with.Decline()
                       : value;
        }
    });
}

RealTreePtr MakeComparison(StringComparison compare, TextTreePtr left, TextTreePtr right) {
    return MakeNode<RealTree>(
        [compare, left = std::move(left), right = std::move(right)](auto& with) {
            if constexpr (kWritesCode<decltype(with)>) {
                left->WriteCode(with);
                right->WriteCode(with);
                with.Add(CodeOp::CompareTexts, -1, with.Comparison(compare));
            } else {
                // The left text gets a statement of its own because C++ does not fix the order in
                // which arguments are evaluated. It may lie in the scratch area; the right one is
                // built behind it and drops nothing below its own start, so the left stays intact.
                const char* first = left->Eval(with);
                return compare(first, right->Eval(with));
            }
        });
}

RealTreePtr MakeBuiltinCall(Command function, std::vector<Argument> arguments) {
    return MakeNode<RealTree>([function, arguments = std::move(arguments)](auto& with) mutable {
        if constexpr (kWritesCode<decltype(with)>) {
            // The site returned here ties the parameters and the closing step to this call, also
            // when an argument opens another call in between.
            const int site = with.OpenInvocation(function);
            for (Argument& argument : arguments) argument.WriteCode(with, site);
            with.CloseInvocation(site, CodeOp::Builtin);
        } else {
            TreeRun& run = with;
            // The parameters of the calls around this one may have used up the slots.
            if (run.context.eval->parameterSlots + std::ssize(arguments) > kMaxParams)
                return run.Decline();
            // A reference to the count that nested calls share. It grows after each argument, so
            // in `f(a, g(b))` the check for g already counts a, but not yet the parameter being
            // computed.
            int& slots = run.context.eval->parameterSlots;
            const int slotsBefore = slots;
            Invocation invocation(run.context, function);
            for (Argument& argument : arguments) {
                argument.AddTo(invocation, run);
                ++slots;
            }
            // Put back before the function runs, and also after a decline, which does not leave
            // the loop early. A return added in between would leave the slots counted for good.
            slots = slotsBefore;
            return run.declined ? 0 : ResultOf(run, EvalFunction(invocation), invocation.result);
        }
    });
}

RealTreePtr MakeSystemVariable(SysVar variable, RealTreePtr argument) {
    return MakeNode<RealTree>([variable, argument = std::move(argument)](auto& with) {
        if constexpr (kWritesCode<decltype(with)>) {
            if (argument) argument->WriteCode(with);
            // Also serves as a number: with an argument the step replaces it, a change of 1 - 1 =
            // 0; without one it pushes a value, a change of 1.
            const uint8_t hasArgument = argument != nullptr;
            with.Add(CodeOp::SystemVariable, 1 - hasArgument, with.SystemVariable(variable),
                     hasArgument);
        } else {
            // A missing argument counts as 0, and a negative one declines before anything is read.
            const int32_t number = argument ? RoundToInt(argument->Eval(with)) : 0;
            if (number < 0 || with.declined) return with.Decline();
            Value value;
            return ResultOf(with, ReadSystemVariable(with.context, variable, number, value), value);
        }
    });
}

TextTreePtr MakeLiteral(std::string_view text) {
    // The node keeps its own copy, as the view may point to text that does not live as long. A run
    // gets a pointer into that copy, good while the tree exists.
    return MakeNode<TextTree>([text = std::string(text)](auto& with) {
        if constexpr (kWritesCode<decltype(with)>) {
            with.Add(CodeOp::Text, 1, with.Text(text));
        } else {
            return with.scratch.Used() < kSafeScratchUse ? text.c_str() : with.Decline("");
        }
    });
}

TextTreePtr MakeStringVariable(std::string_view name) {
    return MakeNode<TextTree>([site = VariableSite(name)](auto& with) mutable {
        if constexpr (kWritesCode<decltype(with)>) {
            with.Add(CodeOp::ReadText, 1, with.Variable(site.Name()));
        } else {
            const VarRef found = site.Variable(with.context);
            return found.Kind() == VarKind::String ? found.Text() : with.Decline("");
        }
    });
}

TextTreePtr MakeFormatted(const NumberFormat& format, RealTreePtr operand) {
    return MakeNode<TextTree>([format, operand = std::move(operand)](auto& with) {
        if constexpr (kWritesCode<decltype(with)>) {
            operand->WriteCode(with);
            with.Add(CodeOp::Format, 0, with.Format(format));
        } else {
            const Value number = Value::FromReal(operand->Eval(with));
            // Push gives null if the text would pass the mark, and the node declines. Otherwise
            // the text stays in the scratch area until someone drops it, as MakeJoined does with
            // its pieces.
            const char* text =
                with.scratch.Push(ApplyNumberFormat(format, number), kSafeScratchUse);
            return text ? text : with.Decline("");
        }
    });
}

TextTreePtr MakeJoined(std::vector<TextTreePtr> pieces) {
    return MakeNode<TextTree>([pieces = std::move(pieces)](auto& with) {
        if constexpr (kWritesCode<decltype(with)>) {
            for (const TextTreePtr& piece : pieces) piece->WriteCode(with);
            const int count = static_cast<int>(pieces.size());
            // Three pieces become one text, so the depth changes by 1 - 3 = -2.
            with.Add(CodeOp::Join, 1 - count, count);
        } else {
            TreeRun& run = with;
            // Taken before a piece is evaluated, as the joined text will start here.
            const char* joined = run.scratch.Top();
            size_t end = run.scratch.Used();
            for (const TextTreePtr& piece : pieces) {
                const char* text = piece->Eval(run);
                // Removes what the piece left behind, so that it can be appended without a gap.
                // Say the text starts at 100: "ab" ends at 102, where its terminator stands. A
                // formatted "12" is then built at 103, the area is dropped to 102, and the push
                // moves it there, giving "ab12". Source and target overlap, so DropTo must leave
                // the bytes alone and Push must cope with the overlap.
                run.scratch.DropTo(end);
                if (!run.scratch.Push(text, kSafeScratchUse)) return run.Decline("");
                // Steps back over the terminator, so that the next piece overwrites it. The last
                // one stays and ends the joined text.
                end = run.scratch.Used() - 1;
            }
            return joined;
        }
    });
}
