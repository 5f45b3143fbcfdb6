#include "dialogs/display/value_report.h"

#include <algorithm>
#include <cstring>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "dialogs/display/hex_dump.h"
#include "dialogs/display/value_text.h"
#include "dialogs/display/variable_list.h"
#include "interp/host.h"
#include "interp/run/run_state.h"
#include "interp/values/handles.h"
#include "interp/values/hn_block.h"
#include "interp/values/string_list.h"
#include "platform/memory/address_probe.h"
#include "services/system/console.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

// Puts one report together, all but the line break in front of it.
class Report {
public:
    Report(const MacroContext& context, const Value& value, Flags<Display> flags)
        : context_(context), value_(value), flags_(flags) {}

    bool HasTitle() const {
        return !flags_.Has(Display::NoHeader) || flags_.Has(Display::WideDump);
    }

    std::string Compose(std::string_view title) {
        constexpr size_t kMaxTitle = 100, kCutTitle = 50;
        if (HasTitle()) out_ = title;
        if (out_.size() > kMaxTitle) out_.replace(kCutTitle, out_.npos, "...");

        switch (Classify(value_, flags_)) {
            case ValueClass::List: AppendList(*g_Run.lists.Table(value_.re)); break;
            case ValueClass::Object: AppendObject(value_.re); break;
            case ValueClass::Text: AppendText(value_.Text()); break;
            case ValueClass::Hn: AppendHn(*value_.Vector()); break;
            case ValueClass::Vector: AppendVector(*value_.Vector()); break;
            default: AppendNumber();
        }
        return std::move(out_);
    }

private:
    bool IsLong() const {
        return !flags_.Has(Display::ShortReport) || flags_.Has(Display::WideDump);
    }

    void AppendType(const std::string& type) {
        constexpr size_t kRuleWidth = 79;
        out_ += "\r\nType: " + type + kLineEnd + std::string(kRuleWidth, '=') + kLineEnd;
    }

    void AppendIntroduction(const std::string& type) {
        if (IsLong()) return AppendType(type);
        if (HasTitle()) out_ += " = ";
    }

    void AppendNumber() {
        constexpr size_t kShortDump = 256, kLongDump = 4096;
        AppendIntroduction(Classify(value_, flags_) == ValueClass::Number ? "Number" : "?");
        out_ += DisplayText(value_, flags_);
        if (!flags_.Has(Display::MemoryDump)) return;
        const bool wantsMore = flags_.Any(Display::MoreDigits | Display::ShortHn);
        HexDump(reinterpret_cast<const void*>(TruncToUInt64(value_.re)), out_,
                wantsMore ? kLongDump : kShortDump);
    }

    std::string TextType(size_t length) const {
        if (const VectorBlock* block = value_.Vector()) {
            return Format("BigString,  Lenght: %zu, MaxLenght: %lld, VectLen: %lld%s", length,
                          block->DataCapacity() - 1, block->count,
                          block->flags.Has(VectFlag::LockedPages) ? " VLck" : "");
        }
        std::string type = Format("String,  Lenght: %zu", length);
        if (value_.var) AppendFormat(type, ", MaxLenght: %zu", value_.var.Capacity());
        return type;
    }

    size_t TextDumpSize(std::string_view text) const {
        constexpr size_t kMaxWideUnits = 8191, kLeastOfMore = 512;
        size_t size = text.size() + 1;
        if (flags_.Has(Display::WideDump)) {
            const auto wide = ReadableWideText(text.data(), kMaxWideUnits);
            if (wide) size = (wide->size() + 1) * sizeof(wchar_t);
        }
        return flags_.Has(Display::MoreDigits) ? std::max(size, kLeastOfMore) : size;
    }

    void AppendText(std::string_view text) {
        AppendIntroduction(TextType(text.size()));
        if (flags_.Has(Display::Unquoted)) {
            out_.append(text).append(flags_.Has(Display::LineEnd) ? kLineEnd : "");
        } else {
            out_.append("\"").append(text).append("\"\r\n");
        }
        if (flags_.Has(Display::MemoryDump)) HexDump(text.data(), out_, TextDumpSize(text));
    }

    void AppendList(const NameTable& list) {
        AppendType(Format("String List (%u), Lenght: %u", *kListHandles.Slot(value_.re) + 1,
                          list.Highest()));
        for (EntryNumber number = 1; number <= list.Highest(); ++number) {
            AppendFormat(out_, "%3u: \"%s\"\r\n", number, list.NameAddress(number));
        }
    }

    void AppendObject(double handle) {
        const VarTable* members = g_Run.objects.Members(handle);
        if (!members) {
            return AppendFormat(out_, "\r\nType: Object #%u", *kObjectHandles.Slot(handle) + 1);
        }
        std::string type = ObjectTitle(handle);
        for (const std::string& name : g_Run.objects.Names(handle).subspan(1))
            type += " of " + name;
        AppendType(type + Format(", Lenght: %u", members->Count()));
        if (!g_Host->IsIde()) return;

        const VariableListStyle style{.hexadecimal = flags_.Has(Display::Hex)};
        for (const auto& line : ListVariables(context_, *members, style)) out_ += line + kLineEnd;
    }

    void AppendHn(VectorBlock& block) {
        constexpr int32_t kShortCut = 5;
        constexpr int64_t kWordsAroundLimbs = 6, kDumpLine = 16;
        const int64_t limbs = HnHeader(block).count;
        const std::string type = Format("Hnum (S=%lld, R=%lld", limbs, HnBlockResolution(block));
        if (IsLong() || !flags_.Has(Display::MemoryDump)) AppendIntroduction(type + ")");

        if (flags_.Has(Display::MemoryDump)) {
            const int64_t used = sizeof block + sizeof(HnStoredHeader) + limbs * sizeof(Limb);
            const int64_t lines = (used + kDumpLine - 1) / kDumpLine;
            HexDump(&block, out_, std::min(lines * kDumpLine, block.BlockSize()));
        } else if (flags_.Has(Display::Elements)) {
            out_ += "Type: " + type + Format(", L=%lld, M=%lld)\r\n", block.count, HnRoom(block));
            AppendElements(block, limbs + kWordsAroundLimbs);
        } else {
            out_ += HnText(block, flags_, flags_.Has(Display::ShortHn) ? kShortCut : 0);
        }
    }

    void AppendVector(const VectorBlock& block) {
        const int64_t count = ShownElements(block).Count();
        const bool isDamaged =
            count < block.count / (block.IsComplex() ? 2 : 1) || !IsKnownElemType(block.elemType);
        const bool dumps = flags_.Has(Display::MemoryDump) || isDamaged;
        out_ += (IsLong() ? kLineEnd : " = ") + DisplayText(value_, flags_) + kLineEnd;
        if (dumps) return HexDump(&block, out_, isDamaged ? sizeof block : block.BlockSize());
        if (IsLong()) out_ += kLineEnd;
        AppendElements(block, count);
    }

    void AppendColumnHeads(int64_t cols, int firstIndex) {
        constexpr size_t kTabWidth = 8;
        for (int64_t col = 0; col < cols; ++col) AppendFormat(out_, "\t%lld", col + firstIndex);
        out_ += kLineEnd + std::string((cols + 1) * kTabWidth, '-') + kLineEnd;
    }

    void AppendElements(const VectorBlock& block, int64_t wanted) {
        constexpr int64_t kMaxElements = 2'000'000;
        const ShownElements elements(block);
        const int64_t count = std::min({wanted, elements.Count(), kMaxElements});
        const int64_t cols = elements.HasRows() ? block.cols : 1;
        DisplayStyle style = NumberStyleOf(flags_);
        style.fitted = elements.HasRows() && block.rows > 1;
        if (style.fitted) AppendColumnHeads(std::min(cols, count), elements.FirstIndex());

        for (int64_t index = 0; index < count; ++index) {
            if (index % cols == 0) {
                AppendFormat(out_, "%5lld:\t", index / cols + elements.FirstIndex());
            } else {
                out_ += block.IsComplex() ? ' ' : '\t';
            }
            if (block.IsComplex()) {
                out_ += '(' + elements.Text(2 * index, style) + ", " +
                        elements.Text(2 * index + 1, style) + ')';
            } else {
                out_ += elements.Text(index, style);
            }
            if ((index + 1) % cols == 0 || index + 1 == count) out_ += kLineEnd;
        }
        if (count == kMaxElements && elements.Count() > count) out_ += "...\r\n";
    }

    const MacroContext& context_;
    const Value& value_;
    const Flags<Display> flags_;
    std::string out_;
};

// A number is written without a line break, so the next report has to know where the last ended.
class LineTracker {
public:
    std::string Continue(std::string_view text, bool onNewLine) {
        std::string written = (onNewLine && midLine_ ? kLineEnd : "") + std::string(text);
        if (!written.empty()) midLine_ = !written.ends_with('\n');
        return written;
    }

private:
    bool midLine_ = false;
};

LineTracker g_DataWindowLine;
LineTracker g_ConsoleLine;

void WriteReport(std::string_view text, bool onNewLine, Flags<Display> flags) {
    if (!flags.Has(Display::DataStaysBehind)) g_Host->ShowDataWindow(DataShow::BesideWork);
    Flags<DataWrite> how = DataWrite::CaretAtStart;
    how.Set(DataWrite::Append, flags.Has(Display::ShortReport));
    if (!how.Has(DataWrite::Append)) g_DataWindowLine = {};
    g_Host->WriteDataWindow(g_DataWindowLine.Continue(text, onNewLine), how);

    if (IsConsoleOpen()) ConsolePrint(g_ConsoleLine.Continue(text, onNewLine));
}

}  // namespace

void ShowValueReport(const MacroContext& context, const Value& value, std::string_view title,
                     Flags<Display> flags) {
    Report report(context, value, flags);
    WriteReport(report.Compose(title), report.HasTitle() || flags.Has(Display::MemoryDump), flags);
}

void PrintToDataWindow(std::string_view text, Flags<Display> flags) {
    WriteReport(text, false, flags | Display::ShortReport);
}

void ClearDataWindow() {
    g_DataWindowLine = {};
    g_Host->WriteDataWindow("", {});
}
