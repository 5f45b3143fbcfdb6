// Small macros made by a seeded generator, each run as it ships, without caches and with every
// line planned at once: the three runs must show the same trace.
//
// The macros call their own functions and the methods of an object and of its copies wherever
// the language lets them: in the arguments of other calls, in the conditions of If, ElseIf, DoIf,
// one-line Ifs, BreakLoop and Continue, in Loop counts, several on one line and in chained
// statements, recursively, from subroutines and from command strings (TryStr). Each macro builds
// a text TR as it goes, inside its functions too, and shows it at its end. It always ends, and on
// a sound interpreter shows no other box.
//
// Macro k is made from the seed base + k; a failure names the seed and shows the macro. For a
// deeper run at one's desk, GENERATED_MACROS sets the number of macros (300 by default) and
// GENERATED_MACROS_SEED the base (1 by default):
//
//     GENERATED_MACROS=20000 GENERATED_MACROS_SEED=7 build/tests/test_run.exe
//         --gtest_filter=GeneratedMacros.*
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "interp/cache/line_cache.h"
#include "support/test_host.h"

namespace {

constexpr int kDefaultCount = 300;
constexpr unsigned kDefaultSeed = 1;
constexpr int kMaxRecursion = 3;  // The first argument of a recursive function, at most.

int FromEnvironment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : otherwise;
}

// Something the macro may call, in the order it is made: each calls only those made before it,
// and a recursive one itself with a smaller first argument, so that every macro ends.
struct Callable {
    enum class Kind { Number, Text, Method, Subroutine };
    Kind kind = Kind::Number;
    std::string name;        // "F2", "Add3" (a method of Ob, and so of Pb and Qc), "Sb1".
    std::vector<bool> text;  // For each parameter: a text, or a number.
    bool recursive = false;
    int cost = 1;  // How many calls one call of it may make, itself included, at most.
};

// Where a statement or an expression stands.
struct Scope {
    std::vector<std::string> numbers;
    std::vector<std::string> texts;
    int loops = 0;      // Open in the body being written, so !ix may be read.
    int callable = -1;  // Whose body it is, or -1 for the macro's own lines.
    bool inMethod = false;
    bool quoted = false;  // Inside a TryStr text: no quotes.
};

class MacroWriter {
public:
    explicit MacroWriter(unsigned seed) : random_(seed) {}

    std::string Write() {
        MakeCallables();
        std::string macro =
            "TR = \"\"\n"
            "a = 1 : b = 2 : c = 3 : e = 0 : z = 0\n"
            "s = \"s\" : t = \"t\" : g = [1, 2, 3, 4]\n"
            "Ob.v = 1 : Ob.w = \"o\"\n"
            "Pb := Ob\n"
            "Qc := Pb\n";
        Scope scope = MacroScope();
        int budget = 300;
        const int statements = Between(4, 9);
        for (int k = 0; k < statements; ++k) macro += Statement(scope, budget, "", 2);
        macro += "MsgBox TR\nEnd\n";
        for (size_t k = 0; k < callables_.size(); ++k) macro += bodies_[k];
        return macro;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    }

    static Scope MacroScope() {
        Scope scope;
        scope.numbers = {"a", "b", "c", "Ob.v", "Pb.v", "Qc.v"};
        scope.texts = {"s", "t", "Ob.w", "Pb.w"};
        return scope;
    }

    // ---- The functions, methods and subroutines, each written before those that may call it.

    void MakeCallables() {
        const int count = Between(3, 8);
        for (int k = 0; k < count; ++k) {
            Callable made;
            const int roll = Between(1, 100);
            if (roll <= 40) {
                made.kind = Callable::Kind::Number;
                made.name = "F" + std::to_string(k);
                made.recursive = Chance(40);
            } else if (roll <= 60) {
                made.kind = Callable::Kind::Text;
                made.name = "T" + std::to_string(k);
            } else if (roll <= 85) {
                made.kind = Callable::Kind::Method;
                made.name = "Add" + std::to_string(k);
            } else {
                made.kind = Callable::Kind::Subroutine;
                made.name = "Sb" + std::to_string(k);
            }
            if (made.kind != Callable::Kind::Subroutine) {
                const int parameters = Between(made.recursive ? 1 : 0, 3);
                for (int p = 0; p < parameters; ++p) made.text.push_back(p > 0 && Chance(35));
            }
            callables_.push_back(made);
            bodies_.push_back(Body(k));
        }
    }

    std::string Body(int index) {
        Callable& made = callables_[static_cast<size_t>(index)];
        Scope scope = MacroScope();
        scope.callable = index;
        std::string header;
        std::vector<std::string> parameters;
        for (size_t p = 0; p < made.text.size(); ++p) {
            std::string name = (made.text[p] ? "q" : "p") + std::to_string(p);
            if (p == 0 && made.recursive) name = "n";
            parameters.push_back(name);
            (made.text[p] ? scope.texts : scope.numbers).push_back(name);
        }
        selfCalled_ = false;
        std::string list;
        for (const auto& name : parameters) list += (list.empty() ? "" : ", ") + name;
        switch (made.kind) {
            case Callable::Kind::Subroutine: header = "Label " + made.name + "\n"; break;
            case Callable::Kind::Method:
                scope.inMethod = true;
                scope.numbers.push_back("this.v");
                scope.texts.push_back("this.w");
                header = "Function Ob." + made.name + "(" + list + ")\n";
                break;
            default: header = "Function " + made.name + "(" + list + ")\n";
        }
        int budget = 12;
        std::string body;
        if (made.recursive) body += "If (n <= 0) Return " + NumberLeaf(scope) + "\n";
        if (made.kind != Callable::Kind::Subroutine && Chance(50)) {
            body += "Local k" + std::to_string(index) + "\n";
            scope.numbers.push_back("k" + std::to_string(index));
            body += "k" + std::to_string(index) + " = " + Number(scope, budget, 2) + "\n";
        }
        if (made.kind == Callable::Kind::Method) {
            body += "this.v = this.v + " +
                    (parameters.empty() || made.text[0] ? std::to_string(Between(1, 5))
                                                        : parameters[0]) +
                    "\n";
        }
        const int statements = Between(1, 3);
        for (int k = 0; k < statements; ++k) body += Statement(scope, budget, "", 1);
        body += "TR += \"" + made.name + ":\" + " + Text(scope, budget, 1) + " + \";\"\n";
        switch (made.kind) {
            case Callable::Kind::Subroutine: body += "Return\n"; break;
            case Callable::Kind::Text: body += "Return " + Text(scope, budget, 2) + "\n"; break;
            default: body += "Return " + Number(scope, budget, 2) + "\n";
        }
        made.cost = (12 - budget + 1) * (made.recursive ? kMaxRecursion + 1 : 1);
        // A method that Pb has of its own comes before the one it would inherit from Ob.
        if (made.kind == Callable::Kind::Method && Chance(15)) {
            body += "Function Pb." + made.name + "(" + list + ")\nthis.v = this.v + 100\n" +
                    "Return this.v\n";
        }
        return header + body;
    }

    // ---- Statements.

    std::string Statement(Scope& scope, int& budget, const std::string& indent, int depth) {
        const int roll = Between(1, depth > 0 ? 100 : 60);
        if (roll <= 22) return indent + Simple(scope, budget) + "\n";
        // What is chained behind a call that is a statement runs before the call, at its level.
        if (roll <= 30) {
            return indent + Simple(scope, budget, false) + " : " + Simple(scope, budget) + "\n";
        }
        if (roll <= 36)
            return indent + "If (" + Condition(scope, budget) + ") " + Simple(scope, budget) + "\n";
        if (roll <= 38) {
            return indent + "DoIf " + Condition(scope, budget) + "\n" + indent +
                   Simple(scope, budget) + "\n";
        }
        if (roll <= 44) return indent + TryLine(scope, budget) + "\n";
        if (roll <= 48 && scope.callable < 0) return indent + Pick(copies_) + "\n";
        if (roll <= 54) {
            const std::string sub = Callee(scope, budget, Callable::Kind::Subroutine);
            if (!sub.empty()) return indent + "GoSub " + sub + "\n";
            return indent + Simple(scope, budget) + "\n";
        }
        if (roll <= 60 && scope.loops > 0) {
            return indent + (Chance(50) ? "BreakLoop " : "Continue ") + Condition(scope, budget) +
                   "\n";
        }
        if (roll <= 80) return Loop(scope, budget, indent, depth);
        return IfBlock(scope, budget, indent, depth);
    }

    std::string Loop(Scope& scope, int& budget, const std::string& indent, int depth) {
        const int count = Between(1, 3);
        std::string head = indent + "Loop " + std::to_string(count) + "\n";
        if (Chance(20)) {
            head = indent + "Loop " + std::to_string(count) + " + (" + Condition(scope, budget) +
                   ")\n";
        }
        int inner = budget / (count + 1);
        const int given = inner;
        ++scope.loops;
        std::string body;
        // A line that the first pass does not reach is planned before it first runs.
        if (Chance(50)) {
            body += indent + "    If (!ix > 0) " + Simple(scope, inner) + "\n";
        }
        const int statements = Between(1, 4);
        for (int k = 0; k < statements; ++k) {
            body += Statement(scope, inner, indent + "    ", depth - 1);
        }
        --scope.loops;
        budget -= (given - inner) * (count + 1);
        return head + body + indent + "EndLoop\n";
    }

    std::string IfBlock(Scope& scope, int& budget, const std::string& indent, int depth) {
        std::string block = indent + "If " + Condition(scope, budget) + "\n";
        block += Statement(scope, budget, indent + "    ", depth - 1);
        if (Chance(50)) {
            block += indent + "ElseIf " + Condition(scope, budget) + "\n";
            block += Statement(scope, budget, indent + "    ", depth - 1);
        }
        if (Chance(50)) {
            block += indent + "Else\n";
            block += Statement(scope, budget, indent + "    ", depth - 1);
        }
        return block + indent + "EndIf\n";
    }

    // A statement that fits on one line with others.
    std::string Simple(Scope& scope, int& budget, bool mayCall = true) {
        const int roll = Between(1, mayCall ? 100 : 75);
        if (roll <= 30) return "TR += " + Text(scope, budget, 2) + " + \";\"";
        if (roll <= 45) return "TR += #" + Operand(scope, budget, 2) + " + \",\"";
        if (roll <= 65) {
            // A recursive function's depth stays as its caller gave it.
            std::string target = Pick(scope.numbers);
            while (target == "n") target = Pick(scope.numbers);
            const char* how[] = {" = ", " += ", " -= "};
            return target + how[Between(0, 2)] + Number(scope, budget, 2);
        }
        if (roll <= 70 && !scope.quoted) {
            // An element of the vector that every level sees.
            const char* how[] = {" = ", " = ", " += "};
            return "g[" + std::to_string(Between(0, 3)) + "]" + how[Between(0, 2)] +
                   Number(scope, budget, 2);
        }
        if (roll <= 75) {
            std::string target = Pick(scope.texts);
            return target + " = " + Text(scope, budget, 2);
        }
        const std::string call =
            Call(scope, budget, 1, Chance(50) ? Callable::Kind::Method : Callable::Kind::Number);
        if (!call.empty()) return call;
        return "TR += " + Text(scope, budget, 1) + " + \".\"";
    }

    // A text to execute, which either runs to its end or fails in itself with a code.
    std::string TryLine(Scope& scope, int& budget) {
        Scope quoted = scope;
        quoted.quoted = true;
        std::string text;
        switch (Between(0, 5)) {
            case 0: text = "z = nosuch + 1"; break;
            case 1: text = "z = (1 + 2"; break;
            case 2: text = "z = Ob.Missing(1)"; break;
            case 3: {
                const std::string sub = Callee(quoted, budget, Callable::Kind::Subroutine);
                text = sub.empty() ? "z = 1" : "GoSub " + sub;
                break;
            }
            default: text = "z = " + Number(quoted, budget, 2);
        }
        return "e = TryStr(\"" + text + "\") : TR += \"e\" + #e + #z + \";\"";
    }

    // ---- Expressions. `depth` bounds their nesting.

    std::string Condition(Scope& scope, int& budget) {
        const char* comparisons[] = {" < ", " > ", " <= ", " >= ", " = ", " <> "};
        // Texts compared, where either may be what a function returns.
        if (!scope.quoted && Chance(15)) {
            return Text(scope, budget, 1) + comparisons[Between(4, 5)] + Text(scope, budget, 1);
        }
        std::string condition =
            Number(scope, budget, 1) + comparisons[Between(0, 5)] + Number(scope, budget, 1);
        if (Chance(20)) {
            condition = "(" + condition + ") " + (Chance(50) ? "AND" : "OR") + " (" +
                        Number(scope, budget, 1) + " > " + std::to_string(Between(0, 9)) + ")";
        }
        return condition;
    }

    std::string Number(Scope& scope, int& budget, int depth) {
        std::string number = Operand(scope, budget, depth);
        const int more = Between(0, depth);
        for (int k = 0; k < more; ++k) {
            const int roll = Between(1, 10);
            if (roll <= 4) {
                number += " + " + Operand(scope, budget, depth - 1);
            } else if (roll <= 6) {
                number += " - " + Operand(scope, budget, depth - 1);
            } else if (roll <= 7) {
                number += " MOD " + std::to_string(Between(1, 7));
            } else {
                number += " * " + std::to_string(Between(0, 3));
            }
        }
        return number;
    }

    // A term that needs no brackets around it.
    std::string Operand(Scope& scope, int& budget, int depth) {
        const int roll = Between(1, 100);
        if (depth > 0 && roll <= 45) {
            const int kind = Between(0, 2);
            std::string call;
            if (kind == 0) {
                call = Call(scope, budget, depth - 1, Callable::Kind::Number);
                if (!call.empty() && Chance(20)) call = "Abs(" + call + ")";
            }
            if (kind == 1) call = Call(scope, budget, depth - 1, Callable::Kind::Method);
            if (kind == 2 && !scope.quoted) {
                call = Call(scope, budget, depth - 1, Callable::Kind::Text);
                if (!call.empty()) call = "Len(" + call + ")";
            }
            if (!call.empty()) return call;
        }
        if (depth > 0 && roll <= 55) return "(" + Number(scope, budget, depth - 1) + ")";
        return NumberLeaf(scope);
    }

    std::string NumberLeaf(const Scope& scope) {
        const int roll = Between(1, 100);
        if (roll <= 30) return std::to_string(Between(0, 9));
        if (roll <= 35) return "g[" + std::to_string(Between(0, 3)) + "]";
        if (roll <= 40 && scope.loops > 0) return "!ix";
        return Pick(scope.numbers);
    }

    std::string Text(Scope& scope, int& budget, int depth) {
        // One source of text at most, so that no text doubles as the macro goes on.
        std::string text;
        const int roll = Between(1, 100);
        if (depth > 0 && roll <= 35) text = Call(scope, budget, depth - 1, Callable::Kind::Text);
        if (text.empty() && roll <= 70) text = Pick(scope.texts);
        if (text.empty()) {
            text = "\"" + std::string(1, static_cast<char>('a' + Between(0, 25))) + "\"";
            // A literal may be joined with what a function returns, the one source of text then.
            if (depth > 0 && Chance(30)) {
                const std::string call = Call(scope, budget, depth - 1, Callable::Kind::Text);
                if (!call.empty()) text += " + " + call;
            }
        }
        const int more = Between(0, 2);
        for (int k = 0; k < more; ++k) {
            text += Chance(50)
                        ? " + #" + Operand(scope, budget, depth - 1)
                        : " + \"" + std::string(1, static_cast<char>('A' + Between(0, 25))) + "\"";
        }
        return text;
    }

    // The name of something of this kind that this scope may call within the budget, or "".
    std::string Callee(const Scope& scope, int& budget, Callable::Kind kind,
                       int* chosen = nullptr) {
        std::vector<int> fitting;
        const int below = scope.callable < 0 ? static_cast<int>(callables_.size()) : scope.callable;
        for (int k = 0; k < below; ++k) {
            const Callable& each = callables_[static_cast<size_t>(k)];
            const bool takesText =
                std::find(each.text.begin(), each.text.end(), true) != each.text.end();
            if (each.kind == kind && each.cost <= budget && !(scope.quoted && takesText)) {
                fitting.push_back(k);
            }
        }
        if (fitting.empty()) return "";
        const int k = Pick(fitting);
        budget -= callables_[static_cast<size_t>(k)].cost;
        if (chosen) *chosen = k;
        return callables_[static_cast<size_t>(k)].name;
    }

    // A call, its arguments calling too while the budget lasts; or "" if none fits.
    std::string Call(Scope& scope, int& budget, int depth, Callable::Kind kind) {
        // A recursive function calls itself with a smaller first argument, once, outside loops.
        if (kind == Callable::Kind::Number && scope.callable >= 0 && !scope.quoted &&
            !scope.loops && callables_[static_cast<size_t>(scope.callable)].recursive &&
            !selfCalled_ && Chance(50)) {
            selfCalled_ = true;
            const Callable& self = callables_[static_cast<size_t>(scope.callable)];
            return self.name + "(n - 1" + Arguments(self, 1, scope, budget, depth) + ")";
        }
        int chosen = -1;
        const std::string name = Callee(scope, budget, kind, &chosen);
        if (name.empty()) return "";
        const Callable& callee = callables_[static_cast<size_t>(chosen)];
        std::string first;
        size_t from = 0;
        if (callee.recursive) first = std::to_string(Between(0, kMaxRecursion)), from = 1;
        std::string call = name + "(" + first + Arguments(callee, from, scope, budget, depth) + ")";
        if (kind != Callable::Kind::Method) return call;
        if (scope.inMethod && Chance(30)) return "this." + call;
        return std::string(Pick(objects_)) + "." + call;
    }

    std::string Arguments(const Callable& callee, size_t from, Scope& scope, int& budget,
                          int depth) {
        std::string arguments;
        for (size_t p = from; p < callee.text.size(); ++p) {
            if (p > 0) arguments += ", ";
            arguments += callee.text[p] ? Text(scope, budget, depth) : Number(scope, budget, depth);
        }
        return arguments;
    }

    std::mt19937 random_;
    std::vector<Callable> callables_;
    std::vector<std::string> bodies_;
    bool selfCalled_ = false;
    const std::vector<std::string> objects_ = {"Ob", "Pb", "Qc", "Ob", "Pb"};
    const std::vector<std::string> copies_ = {"Pb := Ob", "Qc := Pb", "Pb.v = Ob.v + 1",
                                              "Qc := Ob"};
};

struct Shown {
    std::string text;
    bool sound = true;  // One box, the trace's.
};

Shown RunShowing(TestHost& host, const std::string& macro, CacheUse cacheUse) {
    g_CacheUse = cacheUse;
    host.boxes.clear();
    host.Run(macro);
    g_CacheUse = CacheUse::Normal;
    Shown shown;
    for (const auto& box : host.boxes) shown.text += "[" + box.caption + "] " + box.text + "\n";
    shown.sound = host.boxes.size() == 1 && host.boxes[0].caption != "Macro Error";
    return shown;
}

TEST(GeneratedMacros, ShowTheSameTraceWithAndWithoutCaches) {
    const int count = FromEnvironment("GENERATED_MACROS", kDefaultCount);
    const auto base = static_cast<unsigned>(FromEnvironment("GENERATED_MACROS_SEED", kDefaultSeed));
    TestHost host;
    for (int k = 0; k < count; ++k) {
        const unsigned seed = base + static_cast<unsigned>(k);
        const std::string macro = MacroWriter(seed).Write();
        const Shown shipped = RunShowing(host, macro, CacheUse::Normal);
        const Shown plain = RunShowing(host, macro, CacheUse::Off);
        const Shown planned = RunShowing(host, macro, CacheUse::PlanAtOnce);
        ASSERT_TRUE(plain.sound) << "seed " << seed << ": the macro should show only its trace\n"
                                 << plain.text << "\n"
                                 << macro;
        ASSERT_EQ(shipped.text, plain.text) << "seed " << seed << ", as shipped\n" << macro;
        ASSERT_EQ(planned.text, plain.text) << "seed " << seed << ", planned at once\n" << macro;
    }
}

}  // namespace
