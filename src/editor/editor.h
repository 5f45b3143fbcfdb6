// One editing control: a window onto a document, with a selection of its own.
//
// editor.cpp holds the selection and the edits. The other members are grouped by where their
// work comes from: messages.cpp, keyboard.cpp, mouse.cpp and paint.cpp.
#pragma once

#include <memory>
#include <optional>

#include "editor/lexer.h"
#include "editor/model/document.h"
#include "editor/style_sheet.h"
#include "editor/viewport.h"

class Editor {
public:
    explicit Editor(HWND window);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor();

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    using Answer = std::optional<LRESULT>;  // none: not this handler's message

    // editor.cpp
    Range Selection() const;
    Cell CellOf(int position) const;
    void Select(int anchor, int caret);
    void MoveCaret(int position, bool extend);
    void RevealCaret();
    void Replace(Range range, std::string_view text, EditKind kind = EditKind::Single);
    void SetText(std::string_view text);
    void Undo();
    void Redo();
    void Copy() const;
    void Cut();
    void Paste();
    void ShowDocument(std::shared_ptr<Document> document);
    void Publish(const Change& change, int anchor, int caret);
    void Follow(const Change& change);

    // messages.cpp
    Answer OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnTextMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnPositionMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnCommandMessage(UINT message);
    Answer OnStyleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Range LineOrNothing(WPARAM line) const;
    void SetSelection(int anchor, int caret);
    int Find(TextToFind& request, bool matchCase) const;

    // keyboard.cpp
    void OnKeyDown(WPARAM key);
    void OnCharacter(char c);
    bool OnMovementKey(WPARAM key, bool control, bool shift);
    void OnShortcut(WPARAM key, bool shift);
    void MoveByLines(int lines, bool extend);
    void EraseTo(int position);
    void OnTab(bool backward);

    // mouse.cpp
    Answer OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int PositionNear(POINT point) const;
    int PositionUnder(POINT point) const;
    void BeginDrag(Range origin, bool byWords);
    void DragTo(POINT point);
    void ShowContextMenu(LPARAM where);

    // paint.cpp
    void Paint();
    void PaintLine(HDC dc, int line) const;
    void Refresh();
    void MeasureVisibleLines();
    void MakeCaret() const;
    void PlaceCaret() const;

    struct Drag {
        Range origin;  // stays selected wherever the mouse goes
        bool byWords;
    };

    HWND window_;
    std::shared_ptr<Document> document_ = std::make_shared<Document>();
    Lexer lexer_;
    StyleSheet styles_;
    Viewport viewport_{window_, styles_};
    int anchor_ = 0;
    int caret_ = 0;
    std::optional<int> wantedColumn_;  // kept while the caret moves up and down over short lines
    int widestLine_ = 0;               // of those shown so far: measuring all would be slow
    std::optional<Drag> drag_;
};
