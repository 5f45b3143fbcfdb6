/*
 * Turns an option text into settings, word by word. A bare word is looked up in kFlagWords and
 * sets flags; a word with "=" is looked up in kValueWords, whose entry names the ValueReader
 * method that reads what follows. The reader writes straight into the caller's options and diagram
 * choice, and hands back its position so that ParsePlotOptions can go on from there. Unknown words
 * are skipped, but an expression that fails ends the parsing with its error.
 */
#include "dialogs/plot/plot_options.h"

#include <algorithm>
#include <cstring>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "dialogs/macro/macro_dialog.h"
#include "interp/parse/expressions/expression.h"

namespace {

constexpr char kSeparators[] = " ,;\t\r";
constexpr char kWordEnds[] = " ,;\t\r=";

// Reads the values behind a "=". After a failure it gives only zeros.
class ValueScanner {
public:
    ValueScanner(MacroContext& context, Cursor cursor) : context_(context), cursor_(cursor) {}

    Cursor Position() const { return cursor_; }
    Error Failure() const { return error_; }
    bool AtExpression() const { return *cursor_ == '#' || *cursor_ == '('; }
    // The comparison gives the index 0 or 1, so a minus sign is stepped over: for "-5" the 5 is
    // tested. A number that begins with a point does not count here.
    bool AtNumber() const { return IsDigit(cursor_[*cursor_ == '-']) || AtExpression(); }

    double ParseOptionReal() {
        return AtExpression() ? Evaluate() : Take(ParseDecimalDouble(cursor_));
    }

    int32_t ParseOptionInt() {
        return AtExpression() ? RoundWrap32(Evaluate()) : Take(ParseUInt(cursor_));
    }

    // Blanks and commas belong to the text, so further options must stand in front of it or on a
    // new line.
    std::string RestOfLine() {
        const Cursor start = std::exchange(cursor_, cursor_ + std::strcspn(cursor_, "\r"));
        return {start, cursor_};
    }

    // Moves to a further value and gives the sign in front of it, or 0 if there is none. A comma or
    // a blank may as well begin the next word, so it counts only before a number.
    char NextOptionValue() {
        const char sign = *cursor_;
        if (sign != ',' && sign != ' ') {
            return std::string_view("/\\:*").find(sign) != std::string_view::npos ? *cursor_++ : 0;
        }
        // In "Size=300,200" the comma leads to 200. In "Size=300 fit" no number follows the blank,
        // so the position goes back and "fit" is read as a word. "2d" is a word although it begins
        // with a digit.
        const Cursor before = std::exchange(cursor_, AfterBlanks(cursor_ + 1));
        if (AtNumber() && !StartsWithNoCase(cursor_, "2d")) return sign;
        cursor_ = before;
        return 0;
    }

private:
    template <typename T>
    T Take(Parsed<T> parsed) {
        cursor_ += parsed.length;
        return parsed.value;
    }

    double Evaluate() {
        Value value;
        // After a failure no further expression is run, and the error of the first one is kept
        // until ParsePlotOptions asks for it.
        if (!Failed(error_)) error_ = *cursor_ == '#' ? EvaluateOpen(value) : EvaluateClosed(value);
        return Failed(error_) ? 0 : value.re;
    }

    // The blanks behind the expression are given back: they separate it from the next word.
    Error EvaluateOpen(Value& value) {
        // The position moves past the "#" and then along with the evaluation.
        RETURN_IF_FAILED(EvalOperand(context_, ++cursor_, Place::Statement, value));
        while (IsBlank(cursor_[-1])) --cursor_;
        return Error::None;
    }

    Error EvaluateClosed(Value& value) {
        const Cursor closing = MatchBracket(cursor_);
        if (!closing) return Error::BadBracket;
        // The copy ends with the closing bracket, so in "(2+3)*4" just "(2+3)" is evaluated, and
        // the position is then at the "*".
        const std::string expression(std::exchange(cursor_, closing + 1), closing + 1);
        Cursor start = expression.c_str();
        return EvalOperand(context_, start, Place::Statement, value);
    }

    MacroContext& context_;
    Cursor cursor_;
    Error error_ = Error::None;
};

// A word may be cut to three letters. Some may also go on behind their keyword.
bool Matches(std::string_view word, std::string_view keyword) {
    constexpr size_t kShortestAbbreviation = 3;
    const bool isOpenEnded = keyword == "lin" || keyword == "Param";
    if (isOpenEnded && StartsWithNoCase(word, keyword)) return true;
    // "win" stands for "Window", but "wi" does not. Short keywords such as "sx" have to be written
    // in full.
    return word.size() < kShortestAbbreviation ? EqualsNoCase(word, keyword)
                                               : StartsWithNoCase(keyword, word);
}

// The order of a table decides: "par" finds "Parent", which comes before "Param", while "para"
// fits "Param" alone. Null if no keyword fits.
template <typename Entry, size_t kCount>
const Entry* FindWord(const Entry (&table)[kCount], std::string_view word) {
    const Entry* found = std::ranges::find_if(
        table, [&](const Entry& entry) { return Matches(word, entry.keyword); });
    return found != std::end(table) ? found : nullptr;
}

// One word can act on several things at once. "log" concerns both axes of a diagram and the levels
// of an image, since at this point it is open which of the two will be drawn.
struct FlagWord {
    std::string_view keyword;
    Flags<PlotSwitch> switches = {};
    Flags<CurveFlag> curve = {};
    Flags<CurveFlag> x = {};
    std::optional<LevelCurve> levels = {};
};

// "10^x" and "10^y" set the second flag without the first.
constexpr auto kLogX = CurveFlag::LogX | CurveFlag::PowersOfTenX;
constexpr auto kLogY = CurveFlag::LogY | CurveFlag::PowersOfTenY;

// In both tables an abbreviation means the first keyword that it fits.
constexpr FlagWord kFlagWords[] = {
    {"8", PlotSwitch::EightBits},
    {"2d", PlotSwitch::AsImage},
    {.keyword = "plus", .curve = CurveFlag::Plus},
    {.keyword = "add", .curve = CurveFlag::Add},
    {.keyword = "init", .curve = CurveFlag::Init},
    {.keyword = "split", .curve = CurveFlag::Split},
    {.keyword = "split1", .curve = CurveFlag::Split1},
    {.keyword = "split2", .curve = CurveFlag::Split2},
    {.keyword = "varlen", .curve = CurveFlag::VaryingLength},
    {.keyword = "date", .x = CurveFlag::Dates},
    {.keyword = "time", .x = CurveFlag::Times},
    {.keyword = "gaps", .curve = CurveFlag::Gaps},
    {"fit", PlotSwitch::Fit},
    {"keep", PlotSwitch::KeepSize},
    {"Byte", PlotSwitch::EightBits},
    {"rgb", PlotSwitch::Rgb},
    {"bgr", PlotSwitch::Bgr},
    {"flicker", PlotSwitch::Flicker},
    {"child", PlotSwitch::Child},
    {.keyword = "frame", .curve = CurveFlag::Frame},
    {.keyword = "lin", .levels = LevelCurve::Linear},
    {.keyword = "log", .curve = kLogY, .x = kLogX, .levels = LevelCurve::Logarithmic},
    {.keyword = "logp", .levels = LevelCurve::PositiveLogarithmic},
    {.keyword = "logx", .x = kLogX},
    {.keyword = "logy", .curve = kLogY},
    {.keyword = "logxy", .curve = kLogY, .x = kLogX},
    {.keyword = "10^x", .x = CurveFlag::PowersOfTenX},
    {.keyword = "10^y", .curve = CurveFlag::PowersOfTenY},
    {"Mouse", PlotSwitch::Mouse},
};

// Flags add up over the words of a text, while for the level curve the last word counts.
void ApplyFlagWord(const FlagWord& word, PlotOptions& options) {
    options.switches.Set(word.switches);
    options.curveFlags.Set(word.curve);
    options.xFlags.Set(word.x);
    options.levels.curve = word.levels.value_or(options.levels.curve);
}

// One method for each word that takes a value.
struct ValueReader : ValueScanner {
    PlotOptions& options;
    DiagramChoice& diagram;

    void ReadWindow() {
        const int number = ParseOptionInt();
        // Has to come before `current` changes, because it compares the two numbers.
        NoteChoice(number);
        if (IsViewerWindow(number)) options.imageWindow = diagram.current = number;
    }

    void ReadSelect() {
        // Numbers here are one higher than those of Window=, so "Select=3" chooses 2.
        const int number = ParseOptionInt() - 1;
        NoteChoice(number);
        if (IsViewerWindow(number) || number == kAllViewerWindows) {
            // As the standard is changed too, later calls without a choice of their own return to
            // this diagram. The window for images stays the same.
            diagram.current = diagram.standard = number;
        }
    }

    void ReadTitle() {
        options.title = RestOfLine();
        // Later calls without a title then leave this one in place (see OpenDiagram), until
        // another diagram is chosen.
        diagram.hasOwnTitle = true;
    }

    void ReadColor() { options.colour = ParseOptionInt(); }
    void ReadRowLength() { options.rowLength = ParseOptionInt(); }

    // A second value that begins with 8 is the word for 8-bit images.
    void ReadZoom() {
        constexpr double kLeastSecond = 0.1, kSecondLimit = 8;
        Zoom& zoom = options.zoom.emplace(Zoom{ParseOptionReal()});
        // The copy looks ahead without moving the reader, and no expression is evaluated twice.
        // "Zoom=2 8" is thus a zoom of 2, and the 8 is left to be read as a word.
        if (ValueScanner ahead = *this; !ahead.NextOptionValue() || *ahead.Position() == '8')
            return;
        NextOptionValue();
        const double second = ParseOptionReal();
        // The value has been read but is dropped, and the zoom keeps just its first part. Of the
        // others, 0.05 is raised to 0.1, and negative ones stay as they are.
        if (second >= kSecondLimit) return;
        zoom.second = second < 0 ? second : std::max(second, kLeastSecond);
    }

    void ReadScale() {
        LevelOptions& levels = options.levels;
        levels.first = ParseOptionReal();
        const char sign = NextOptionValue();
        if (!sign) return;
        // "10:20" is a range, while "10:" or "10*" is a symmetric one. The second test finds
        // numbers such as ".5", which AtNumber does not accept.
        const bool isRange = sign == ':' && (AtNumber() || ParseDecimalDouble(Position()).length);
        levels.mode = isRange                      ? ScaleMode::Range
                      : sign == ':' || sign == '*' ? ScaleMode::SymmetricRange
                      : sign == '\\'               ? ScaleMode::ScaledOffset
                                                   : ScaleMode::FactorAndOffset;
        levels.second = ParseOptionReal();
    }

    template <bool kDialogUnits>
    void ReadSize() {
        options.size = ReadPair(kDialogUnits);
        // Without this, ImagePlot::Show would fit the window to the image and undo the size.
        options.switches.Set(PlotSwitch::KeepSize);
    }

    template <bool kDialogUnits>
    void ReadPosition() {
        options.position = ReadPair(kDialogUnits);
    }

    void ReadParent() {
        constexpr intptr_t kCurrentDialog = 1;
        // Window handles carry 32 significant bits, and widening with the sign restores the full
        // handle. Whether the window exists is checked in SettleOptions.
        const intptr_t handle = ParseOptionInt();
        options.parent =
            handle == kCurrentDialog ? GetMacroDialogWindow() : reinterpret_cast<HWND>(handle);
    }

    void ReadWordDisplay() {
        constexpr int kBackslashMode = 4;
        WordDisplay& display = options.wordDisplay;
        display.first = ParseOptionReal();
        const char sign = NextOptionValue();
        if (!sign) return;
        display.second = ParseOptionReal();
        // "Opt16=2\3" selects the backslash mode. Otherwise a third value behind a slash is the
        // mode, as the 1 in "Opt16=2,3/1".
        if (sign == '\\') {
            display.mode = kBackslashMode;
        } else if (*Position() == '/' && NextOptionValue()) {
            display.mode = ParseOptionInt();
        }
    }

    void ReadFont() {
        constexpr int kFontSetting = 3;
        const double font = ParseOptionInt();
        options.settingsBefore.push_back({kAllViewerWindows, kFontSetting, font});
    }

    void ReadParameter() {
        // Has to look at the first character before the number is read. A leading 0 or an
        // expression addresses all windows, as in "Param=05,2"; "Param=5,2" goes to the image
        // window.
        const bool forAll = *Position() == '0' || AtExpression();
        const int parameter = ParseOptionInt();
        const double value = NextOptionValue() ? ParseOptionReal() : 0;
        if (parameter == kSettingAfterDrawing) {
            // Kept apart from the others, because ApplyLateSettings sends it after the curves.
            options.settingAfter = value;
        } else {
            // This is the window chosen so far, so Window= has to stand in front of Param= to have
            // an effect on it.
            const int window = forAll ? kAllViewerWindows : options.imageWindow;
            options.settingsBefore.push_back({window, parameter, value});
        }
    }

private:
    void NoteChoice(int number) {
        options.switches.Set(PlotSwitch::ChoosesDiagram);
        // A title belongs to one diagram, and the next one gets the default again.
        if (number != diagram.current) diagram.hasOwnTitle = false;
    }

    PlotPair ReadPair(bool inDialogUnits) {
        PlotPair pair{.first = ParseOptionInt(), .inDialogUnits = inDialogUnits};
        // A lone first value leaves the second at its default.
        if (NextOptionValue()) pair.second = ParseOptionInt();
        return pair;
    }
};

struct ValueWord {
    std::string_view keyword;
    void (ValueReader::*read)();
};

constexpr ValueWord kValueWords[] = {
    {"Window", &ValueReader::ReadWindow},
    {"Select", &ValueReader::ReadSelect},
    {"Title", &ValueReader::ReadTitle},
    {"Color", &ValueReader::ReadColor},
    {"Zoom", &ValueReader::ReadZoom},
    {"Scale", &ValueReader::ReadScale},
    {"sx", &ValueReader::ReadRowLength},
    {"Size", &ValueReader::ReadSize<false>},
    {"SizeDlg", &ValueReader::ReadSize<true>},
    {"Pos", &ValueReader::ReadPosition<false>},
    {"PosDlg", &ValueReader::ReadPosition<true>},
    {"Parent", &ValueReader::ReadParent},
    {"Opt16", &ValueReader::ReadWordDisplay},
    {"Font", &ValueReader::ReadFont},
    {"Param", &ValueReader::ReadParameter},
};

}  // namespace

// On a failure, what earlier words have set stays in the options and in the diagram choice.
Error ParsePlotOptions(MacroContext& context, const std::string& text, PlotOptions& options,
                       DiagramChoice& diagram) {
    Cursor cursor = text.c_str();
    while (*(cursor += std::strspn(cursor, kSeparators)) != '\0') {
        const std::string_view word(cursor, std::strcspn(cursor, kWordEnds));
        cursor = word.end();
        if (*cursor != '=') {
            // A word that needs a value does nothing without its "=", because it is looked up
            // among the flags.
            if (const FlagWord* flag = FindWord(kFlagWords, word)) ApplyFlagWord(*flag, options);
            continue;
        }
        ValueReader reader{{context, cursor + 1}, options, diagram};
        if (const ValueWord* value = FindWord(kValueWords, word)) (reader.*value->read)();
        RETURN_IF_FAILED(reader.Failure());
        // Skips what the reader has left of the value, such as the "px" in "Size=300px". For an
        // unknown word, the reader has not moved, and its value is passed over up to the next
        // separator.
        cursor = reader.Position() + std::strcspn(reader.Position(), kWordEnds);
    }
    return Error::None;
}
