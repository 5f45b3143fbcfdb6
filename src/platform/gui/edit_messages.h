// What a window says to our editing control, SciLexer64.DLL.
//
// Loading the library registers the window class. The control understands the usual messages of
// a multi-line EDIT control (text, selection, lines, clipboard, undo), sends EN_CHANGE to its
// parent, and adds the messages below. Positions count Windows-1252 bytes, lines count from 0.
#pragma once

#include <cstdint>

constexpr char kEditorLibrary[] = "SciLexer64.DLL";
constexpr char kEditorWindowClass[] = "Scintilla";

// The comments give (wParam, lParam) and the answer.
enum EditorMessage : unsigned {
    SCI_REDO = 2011,
    SCI_SETSAVEPOINT = 2014,            // the text as it stands counts as unmodified
    SCI_CANREDO = 2016,                 // -> 1 or 0
    SCI_POSITIONFROMPOINTCLOSE = 2023,  // (x, y) -> position, or -1 away from the text
    SCI_STYLECLEARALL = 2050,           // every style becomes a copy of TextStyle::Base
    SCI_STYLESETFORE = 2051,            // (style, COLORREF)
    SCI_STYLESETBACK = 2052,            // (style, COLORREF)
    SCI_STYLESETBOLD = 2053,            // (style, 1 or 0)
    SCI_STYLESETSIZE = 2055,            // (style, points)
    SCI_STYLESETFONT = 2056,            // (style, face name)
    SCI_SETSTYLEBITS = 2090,            // accepted; styles are not stored with the text
    SCI_FINDTEXT = 2150,                // (kFindMatchCase or 0, TextToFind*) -> position or -1
    SCI_GETLINE = 2153,                 // (line, buffer) -> bytes copied: with line end, no NUL
    SCI_GETMODIFY = 2159,               // -> 1 or 0
    SCI_EMPTYUNDOBUFFER = 2175,         // leaves the modified state alone
    SCI_LINELENGTH = 2350,              // (line) -> length with the line end
    SCI_GETDOCPOINTER = 2357,           // -> the control's document
    SCI_SETDOCPOINTER = 2358,           // (0, another control's document): share text and undo
    SCI_SETLEXER = 4001,                // (kMacroLexer); any other number turns colouring off
    SCI_SETKEYWORDS = 4005,             // (KeywordSet, words separated by blanks)
};

constexpr int kMacroLexer = 87;
constexpr unsigned kFindMatchCase = 4;

enum class KeywordSet { Flow = 0, Commands = 1 };

enum class TextStyle : uint8_t {
    Plain = 0,
    Comment = 1,
    Number = 2,
    String = 3,
    Character = 4,
    Operator = 6,
    FlowWord = 11,
    Command = 12,
    Base = 32,  // sets the size of the character cell and the colour of the empty page
};

// A search from `from` to `to` runs backward when `from` is the greater.
struct TextToFind {
    int32_t from;
    int32_t to;
    const char* text;
    int32_t foundStart;
    int32_t foundEnd;
};
