#include "editor/style_sheet.h"

#include <algorithm>

namespace {

constexpr int kPointsPerInch = 72;

HFONT MakeFont(const Look& look) {
    const HDC screen = GetDC(nullptr);
    LOGFONTA font{};
    font.lfHeight = -MulDiv(look.points, GetDeviceCaps(screen, LOGPIXELSY), kPointsPerInch);
    ReleaseDC(nullptr, screen);
    font.lfWeight = look.bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    look.face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

SIZE MeasureCell(HFONT font) {
    const HDC screen = GetDC(nullptr);
    TEXTMETRICA metrics{};
    {
        const ScopedSelect selected(screen, font);
        GetTextMetricsA(screen, &metrics);
    }
    ReleaseDC(nullptr, screen);
    return {std::max(metrics.tmAveCharWidth, 1L), std::max(metrics.tmHeight, 1L)};
}

}  // namespace

Look& StyleSheet::Alter(TextStyle style) {
    fonts_[static_cast<size_t>(style)].Reset();
    if (style == TextStyle::Base) cell_.reset();
    return looks_[static_cast<size_t>(style)];
}

void StyleSheet::CopyBaseToAll() {
    looks_.fill(LookOf(TextStyle::Base));
    fonts_ = {};
}

HFONT StyleSheet::Font(TextStyle style) const {
    auto& font = fonts_[static_cast<size_t>(style)];
    if (!font) font.Reset(MakeFont(LookOf(style)));
    return font.Get();
}

SIZE StyleSheet::Cell() const {
    if (!cell_) cell_ = MeasureCell(Font(TextStyle::Base));
    return *cell_;
}
