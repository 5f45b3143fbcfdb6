/*
 * Draws curves in the viewer through a fixed chain: PlotDiagram makes both vectors readable,
 * settles which diagram is meant, opens its window, and then sends abscissas, curves and late
 * settings in that order. Two things outlive a call. g_DiagramState tells whether the next curve
 * joins the present diagram, and g_DiagramChoice, which the option parser writes too, holds the
 * diagram's number. ResetPlotState clears both.
 */
#include "dialogs/plot/diagrams.h"

#include "base/numbers/number_text.h"
#include "dialogs/plot/viewer_library.h"

namespace {

enum class DiagramState {
    Fresh,
    AwaitsCurve,  // After "plus".
    Drawn,
};

DiagramState g_DiagramState = DiagramState::Fresh;

std::optional<SampleType> SampleTypeOf(ElemType type) {
    switch (type) {
        case ElemType::UInt8: return SampleType::U8;
        case ElemType::UInt16: return SampleType::U16;
        case ElemType::Int16: return SampleType::I16;
        case ElemType::Int32: return SampleType::I32;
        case ElemType::Float: return SampleType::F32;
        case ElemType::UInt32: return SampleType::U32;
        case ElemType::Int64: return SampleType::I64;
        default: return HoldsDoubles(type) ? std::optional(SampleType::F64) : std::nullopt;
    }
}

// SendSamples takes the sample type without checking that there is one, so both vectors must pass
// through here first.
Error MakeReadable(PlotData& data) {
    return SampleTypeOf(data.Elements().type) ? Error::None : data.ConvertToDoubles();
}

enum class Part { Real, Imaginary };

void SendSamples(const PlotData& data, Part part, Flags<CurveFlag> flags, uint32_t colour) {
    const ElementView elements = data.Elements();
    const uint32_t type = static_cast<uint32_t>(*SampleTypeOf(elements.type)) << kSampleTypeShift;
    // Complex elements are pairs of doubles. Five of them are ten doubles, but Count() gives 5,
    // and the gap spans the other part of the pair.
    const int gap = data.IsComplex() ? sizeof(double) : 0;
    CallPixola("pxDisplayDiagram", elements.data + (part == Part::Imaginary ? gap : 0),
               data.Count(), flags.Bits() | type, colour, gap, 0, 0);
}

// Complex abscissas that run parallel to the imaginary axis count along it.
void SendAbscissas(const PlotData& x, Flags<CurveFlag> flags) {
    const ElementView parts = x.Elements();
    // Get counts doubles, so 0 and 2 are the real parts of the first two elements. For 2+1i and
    // 2+3i they agree, and 1 and 3 become the abscissas.
    const bool isVertical = x.IsComplex() && x.Count() > 1 && parts.Get(0) == parts.Get(2);
    SendSamples(x, isVertical ? Part::Imaginary : Part::Real,
                flags | CurveFlag::XValues | CurveFlag::Init, kAutomaticCurveColour);
}

void SendCurves(const PlotData& y, const PlotOptions& options) {
    Flags<CurveFlag> flags = options.curveFlags;
    flags.Set(CurveFlag::NoFlicker, !options.switches.Has(PlotSwitch::Flicker));
    const bool hasColour = options.colour.value_or(-1) != -1;
    uint32_t colour = hasColour ? *options.colour : kAutomaticCurveColour;

    // Color= is then for the imaginary parts, and the number for the real ones.
    if (y.IsComplex()) {
        SendSamples(y, Part::Imaginary, hasColour ? flags : flags | CurveFlag::Plus, colour);
        // The real parts now follow as an added curve. Init has to go, since Add together with
        // Init does not count as adding (see ChooseDiagram).
        if (hasColour) flags = flags.Without(CurveFlag::Init) | CurveFlag::Add;
        colour = kAutomaticCurveColour;
    }
    // For real data too, the number wins over Color=. It is not -1 here, because
    // ReadFurtherParameters takes that for no number.
    if (options.number) colour = *options.number != 0 ? *options.number : kBlackCurveColour;
    SendSamples(y, Part::Real, flags, colour);
}

// After "plus" the state is AwaitsCurve and not Fresh, so the next call keeps the current diagram
// even without "add", and leaves it Drawn. A further call without "add" starts over with the
// standard diagram, unless its options choose one.
void ChooseDiagram(const PlotOptions& options) {
    const Flags<CurveFlag> flags = options.curveFlags;
    const bool adds = flags.Has(CurveFlag::Add) && !flags.Has(CurveFlag::Init);
    if (g_DiagramState == DiagramState::Drawn && !adds) g_DiagramState = DiagramState::Fresh;
    if (g_DiagramState == DiagramState::Fresh &&
        !options.switches.Has(PlotSwitch::ChoosesDiagram)) {
        g_DiagramChoice.current = g_DiagramChoice.standard;
    }
    const bool awaits = flags.Has(CurveFlag::Plus) && g_DiagramState != DiagramState::Drawn;
    g_DiagramState = awaits ? DiagramState::AwaitsCurve : DiagramState::Drawn;
}

void OpenDiagram(const PlotOptions& options) {
    const int number = g_DiagramChoice.current;
    const std::string title =
        options.title.value_or(number == 1 ? "Plot" : Format("Plot %d", number));
    const bool keepsTitle = !options.title && g_DiagramChoice.hasOwnTitle;

    const bool isChild = options.switches.Has(PlotSwitch::Child);
    Flags<DiagramFlag> flags;
    flags.Set(DiagramFlag::Size, options.HasSize());
    flags.Set(DiagramFlag::Position, options.HasPosition());
    // Must come before NoZoom is set, or a zoom of 0 would make the flags non-empty and mark the
    // window as placed.
    flags.Set(DiagramFlag::Placed, isChild || !flags.Empty());
    flags.Set(DiagramFlag::NoZoom, options.zoom && options.zoom->first == 0);
    CallPixola("pxDiagramWnd", number, options.parent, keepsTitle ? nullptr : title.c_str(), flags,
               isChild ? WS_CHILD : 0, options.size.first, options.size.second,
               options.position.first, options.position.second);
}

void ApplyLateSettings(const PlotOptions& options) {
    constexpr int kMouseSetting = 5;
    constexpr double kReportClicks = 0x20000000;
    if (options.settingAfter) {
        SetDiagramParameter(options.imageWindow, kSettingAfterDrawing, *options.settingAfter);
    }
    if (options.switches.Has(PlotSwitch::Mouse)) {
        SetDiagramParameter(g_DiagramChoice.current, kMouseSetting, kReportClicks);
    }
}

}  // namespace

void ResetPlotState() {
    g_DiagramState = DiagramState::Fresh;
    g_DiagramChoice = {};
}

Error PlotDiagram(PlotData& x, PlotData& y, const PlotOptions& options) {
    // Conversion can fail, so it comes before the steps that change the state or open a window.
    RETURN_IF_FAILED(MakeReadable(x));
    RETURN_IF_FAILED(MakeReadable(y));
    ChooseDiagram(options);
    OpenDiagram(options);
    if (x) SendAbscissas(x, options.xFlags);
    SendCurves(y, options);
    ApplyLateSettings(options);
    return Error::None;
}
