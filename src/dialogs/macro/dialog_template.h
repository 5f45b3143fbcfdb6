// The template of a macro dialog in memory, as Windows wants it: a header and one item a control.
//
// Macros can read and patch the block through !DlgDefPtr, so its size and layout are fixed. A text
// that does not fit is cut, and an item for which there is no room is left out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32.h"

// In dialog units.
struct Place {
    int16_t x, y, cx, cy;
};

struct TemplateHeader {
    Place place;
    std::string_view title;
    DWORD style;
    std::string_view fontName;
    int fontSize;
};

enum class ControlClass : WORD {
    RichEdit = 0,  // Has no number, and is written by name.
    Button = 0x80,
    Edit = 0x81,
    Static = 0x82,
    ListBox = 0x83,
    ScrollBar = 0x84,
    ComboBox = 0x85,
};

struct TemplateItem {
    ControlClass controlClass;
    Place place;
    int id;
    DWORD style;  // WS_CHILD and WS_VISIBLE are added, or taken away if it has them.
    std::string_view text;
};

class DialogTemplate {
public:
    // Two bits of the style that Windows makes no use of.
    static constexpr DWORD kWideStyle = 0x0004;
    static constexpr DWORD kNoIconStyle = 0x4000;

    // Also puts the dialog's font into its font slot, for measuring.
    explicit DialogTemplate(const TemplateHeader& header);

    void AddTemplateItem(const TemplateItem& item);

    // The width that a control needs for its text, if it has `extra` units of its own beside it.
    int16_t TextWidthToDlgUnits(std::string_view text, int extra) const;

    DLGTEMPLATE* Start() { return reinterpret_cast<DLGTEMPLATE*>(block_.data()); }
    const void* End() const { return block_.data() + used_; }

private:
    static constexpr size_t kBlockSize = 4096;

    std::wstring Widen(std::string_view text) const;

    template <typename T>
    void Append(const T& value);
    void AppendTemplateString(std::wstring_view text, size_t bytesToFollow);
    void AlignToItem();

    alignas(DWORD) std::array<uint8_t, kBlockSize> block_{};
    size_t used_ = 0;
    bool wide_;
};
