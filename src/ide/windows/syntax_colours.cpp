#include "ide/windows/syntax_colours.h"

#include <algorithm>

#include "base/ascii.h"
#include "ide/framework/window.h"
#include "interp/values/language_tables.h"
#include "platform/gui/edit_messages.h"

namespace {

constexpr char kFont[] = "Courier New";
constexpr int kFontPoints = 10;
constexpr COLORREF kPaper = RGB(255, 255, 255);

constexpr struct {
    TextStyle style;
    COLORREF ink;
    bool bold = false;
} kStyles[] = {
    {TextStyle::Plain, RGB(0, 0, 0)},
    {TextStyle::Comment, RGB(0, 128, 0)},
    {TextStyle::Operator, RGB(128, 128, 0)},
    {TextStyle::String, RGB(128, 0, 128)},
    {TextStyle::Character, RGB(128, 0, 0)},
    {TextStyle::Number, RGB(0, 128, 128)},
    {TextStyle::FlowWord, RGB(0, 0, 255), true},
    {TextStyle::Command, RGB(0, 0, 95), true},
};

constexpr char kFlowWords[] =
    "if else elseif endif loop endloop breakloop continue function return end stop break goto "
    "gosub label startmacro callcommon callmacro";

std::string CommandWords() {
    constexpr int kLastSysVar = 299;
    std::string words;
    for (int n = static_cast<int>(kFirstCommand); n <= static_cast<int>(kLastFunction); ++n) {
        const std::string_view name = KeywordName(static_cast<Command>(n));
        if (!name.empty()) words.append(name).append(" ");
    }
    for (int n = 1; n <= kLastSysVar; ++n) {
        const std::string_view name = SysVarName(static_cast<SysVar>(n));
        if (!name.empty()) words.append("!").append(name).append(" ");
    }
    std::ranges::transform(words, words.begin(), ToLower);
    return words + "and or xor div mod fmod mul ";
}

}  // namespace

void SetupSyntaxColours(const Window& control) {
    control.Send(SCI_STYLESETFONT, TextStyle::Base, kFont);
    control.Send(SCI_STYLESETSIZE, TextStyle::Base, kFontPoints);
    control.Send(SCI_STYLECLEARALL);
    for (const auto& [style, ink, bold] : kStyles) {
        control.Send(SCI_STYLESETFORE, style, ink);
        control.Send(SCI_STYLESETBACK, style, kPaper);
        control.Send(SCI_STYLESETBOLD, style, bold);
    }
    static const std::string commandWords = CommandWords();
    control.Send(SCI_SETLEXER, kMacroLexer);
    control.Send(SCI_SETKEYWORDS, KeywordSet::Flow, kFlowWords);
    control.Send(SCI_SETKEYWORDS, KeywordSet::Commands, commandWords.c_str());
}
