// Plot, and the system variables that tell about its windows.

#include "base/numbers/convert.h"
#include "dialogs/builtins.h"
#include "dialogs/macro/macro_dialog.h"
#include "dialogs/plot/diagrams.h"
#include "dialogs/plot/images.h"
#include "dialogs/plot/viewer_library.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "services/files/io_status.h"

namespace {

// What the parameters of Plot say, taken before any macro code can change them.
struct PlotRequest {
    // An empty name is not the same as none: it asks for the window's present image.
    std::optional<std::string> imageFile;
    PlotData x;
    PlotData data;
    std::vector<std::string> optionTexts;
    PlotOptions options;
};

bool IsData(const Invocation& invocation, int k) {
    return invocation.IsVector(k) && !invocation.IsText(k);
}

// The empty text counts as an image too, which is why IsLeadingOptionText does not take it for
// options.
bool NamesImage(std::string_view text) {
    return text.empty() || EndsWithNoCase(text, ".tif") || EndsWithNoCase(text, ".bmp") ||
           EndsWithNoCase(text, ".jpg");
}

// Shorter texts are not accepted in front of the data. With "rgb" in first place, ReadSubject
// finds nothing to show, and Plot ends without an error.
bool IsLeadingOptionText(const Invocation& invocation, int k) {
    constexpr size_t kShortestText = 4;
    if (!invocation.IsText(k)) return false;
    const std::string_view text = invocation.Text(k);
    return text.size() >= kShortestText && !NamesImage(text);
}

// Expressions may differ in length, as a vector and its differences do. The shorter one counts.
bool FormPair(const Invocation& invocation, int x, int y) {
    const int64_t xCount = invocation.Vector(x)->count, yCount = invocation.Vector(y)->count;
    const bool areOperands = invocation.Given(x).IsArray() && invocation.Given(y).IsArray();
    // A vector of 10 and its 9 differences form a pair if both are given as arrays. Other vectors
    // must have equal counts, and a single element pairs just with a single one.
    return xCount == yCount || (areOperands && xCount > 1 && yCount > 1);
}

// These two move `k` behind the parameters that they have taken.
Error ReadData(const Invocation& invocation, int& k, PlotRequest& request) {
    // The first vector is taken for the data until a second one pairs with it. The exchange then
    // makes the first the abscissas and the second the data. A second vector that does not pair is
    // passed over and not drawn.
    int shown = k++;
    if (invocation.Given(k).IsComplex()) return Error::BadParameters;
    if (IsData(invocation, k)) {
        if (FormPair(invocation, shown, k)) {
            RETURN_IF_FAILED(request.x.CopyFrom(*invocation.Vector(std::exchange(shown, k))));
        }
        ++k;
    }
    return request.data.CopyFrom(*invocation.Vector(shown));
}

// Stops at the first parameter that fits none of these kinds. If neither data nor a file was found
// by then, the request stays without a subject.
Error ReadSubject(const Invocation& invocation, int& k, PlotRequest& request) {
    while (IsLeadingOptionText(invocation, k)) request.optionTexts.push_back(invocation.Text(k++));
    if (IsData(invocation, k)) return ReadData(invocation, k, request);
    if (invocation.IsText(k) && NamesImage(invocation.Text(k)))
        request.imageFile = invocation.Text(k++);
    return Error::None;
}

// A later number replaces an earlier one, and -1 takes it back. The first parameter that is
// neither text nor a real number ends the list, and what follows it is ignored.
void ReadFurtherParameters(const Invocation& invocation, int k, PlotRequest& request) {
    constexpr int32_t kNoNumber = -1;
    for (; invocation.Has(k); ++k) {
        if (invocation.IsText(k)) {
            request.optionTexts.push_back(invocation.Text(k));
        } else if (invocation.IsNumber(k) && !invocation.Given(k).IsComplex()) {
            const int32_t number = invocation.Int(k);
            request.options.number = number != kNoNumber ? std::optional(number) : std::nullopt;
        } else {
            return;
        }
    }
}

void ConvertToPixels(PlotPair& pair, HWND dialog) {
    // MapDialogRect works on a rectangle, so the pair goes in as its right and bottom edges. If
    // the window is no dialog, the call fails and the numbers count as pixels.
    RECT units{0, 0, pair.first, pair.second};
    if (pair.inDialogUnits && dialog && MapDialogRect(dialog, &units)) {
        pair = {units.right, units.bottom};
    }
}

// Afterwards `parent` is the window to belong to, Child is set only if that can hold one, and sizes
// and positions are pixels.
void SettleOptions(PlotOptions& options) {
    if (options.switches.Has(PlotSwitch::Child)) {
        // Without Parent=, a child belongs to the macro's dialog. If there is no such window
        // either, the plot gets a window of its own, and LacksContainer changes its usual zoom
        // (see OpenOnItsOwn).
        if (!options.parent) options.parent = GetMacroDialogWindow();
        if (!IsWindow(options.parent)) {
            options.switches.Clear(PlotSwitch::Child);
            options.switches.Set(PlotSwitch::LacksContainer);
        }
    }
    if (!IsWindow(options.parent)) options.parent = g_Host->ParentWindow();
    // Dialog units depend on the dialog, so the parent must be final by now.
    ConvertToPixels(options.size, options.parent);
    ConvertToPixels(options.position, options.parent);
}

// Gives the data the columns and rows of its pixels. "2d" may use up the number as the row length.
void ArrangeAsImage(PlotData& data, PlotOptions& options) {
    constexpr int kLeastNumberAsWidth = 4;
    const int64_t count = data.Count();
    if (options.switches.Has(PlotSwitch::AsImage) && std::min(data.cols, data.rows) == 1) {
        int64_t width = options.rowLength;
        // An absent number compares as less than 4 and fails the test. Smaller numbers stay what
        // they are, a palette or a colour.
        if (width <= 0 && options.number >= kLeastNumberAsWidth && options.number <= count / 2) {
            // Taken out of the options, so that it is not used as a palette as well. With 1003
            // values and the number 50, the image gets 50 columns and 1003 / 50 = 20 rows; the
            // last 3 values are left out.
            width = *std::exchange(options.number, {});
        }
        if (width > 0 && width <= count) {
            data.cols = width;
            data.rows = count / width;
        }
    }
    constexpr int kBytesPerPixel = 3;
    if (data.Elements().type == ElemType::UInt8 && options.IsTrueColour()) {
        // The three bytes of a pixel are spread over the rows: 100 columns and 60 rows of bytes
        // make an image of 100 by 20.
        data.rows /= kBytesPerPixel;
    }
}

Error ShowData(PlotRequest& request) {
    PlotData& data = request.data;
    ArrangeAsImage(data, request.options);
    // Has to follow ArrangeAsImage, which can turn a single row into an image, or leave a
    // true-colour matrix with too few rows for one.
    if (data.cols < kLeastImageSide || data.rows < kLeastImageSide) {
        return PlotDiagram(request.x, data, request.options);
    }
    PlotImage(std::move(data), request.options);
    return Error::None;
}

// A missing present image is an error of the call, while a file that cannot be shown is reported
// as a status in the result cells.
Error ShowImageFile(ResultCells& cells, const std::string& name, const PlotOptions& options) {
    const bool shown = PlotImageFile(name, options);
    if (name.empty()) return shown ? Error::None : Error::BadParameters;
    return EndWithStatus(cells, OkIf(shown));
}

// Plot [options,] [x,] data [, number or options ...]
// Plot [options,] file [, number or options ...]
Error Plot(Invocation& invocation) {
    PlotRequest request;
    int next = 0;
    // The data is copied here, before the option texts are parsed, because their expressions can
    // run macro code. Reading the further parameters needs no expressions, so the texts are first
    // gathered and then parsed together.
    RETURN_IF_FAILED(ReadSubject(invocation, next, request));
    if ((!request.data && !request.imageFile) || !LoadPixola()) return Error::None;
    ReadFurtherParameters(invocation, next, request);

    PlotOptions& options = request.options;
    // The texts are parsed in the order of the parameters, so a later option overrides an earlier
    // one.
    for (const std::string& text : request.optionTexts) {
        RETURN_IF_FAILED(ParsePlotOptions(invocation.context, text, options, g_DiagramChoice));
    }
    SettleOptions(options);
    // These come before the drawing, in the order in which they were written.
    for (const auto& [window, parameter, value] : options.settingsBefore) {
        SetDiagramParameter(window, parameter, value);
    }
    return request.imageFile ? ShowImageFile(invocation.Cells(), *request.imageFile, options)
                             : ShowData(request);
}

// !PixolaQ[module]
Error PixolaQ(Invocation& invocation) {
    constexpr uintptr_t kFromParamCells = 31, kHighestNonHandle = 32;
    uintptr_t handle = invocation.UInt32(0);
    // The parameter has 32 bits, which may be too few for a module handle. 31 therefore says that
    // the full handle is in the parameter cells.
    if (handle == kFromParamCells)
        handle = LoadUnaligned<uintptr_t>(invocation.Cells().params.data());
    // Small numbers are no handles and simply load the viewer. The result is empty if that gives
    // no path.
    const auto path =
        handle > kHighestNonHandle ? AdoptPixola(reinterpret_cast<HMODULE>(handle)) : LoadPixola();
    return invocation.ReturnText(path.value_or(""));
}

// The last click is kept in the result cells, where macros read and even change it.
struct ClickCells {
    explicit ClickCells(ResultCells& cells) : cells(cells) {}

    ResultCells& cells;
    // These are references into the cells, so Fetch leaves its results where the next call and the
    // macro find them.
    int32_t& state = cells.results[0];
    int32_t& window = cells.results[1];
    int32_t& seenCount = cells.results[30];
    int32_t& count = cells.results[31];
    double& x = cells.dResults[0];
    double& y = cells.dResults[1];
    double& seenState = cells.dResults[2];
    double& seenWindow = cells.dResults[3];
    double& newClicks = cells.dResults[4];

    // Whether there has been a click since the last time.
    bool Fetch(bool leftOnly) {
        constexpr int32_t kMaxPlausibleClicks = 1000;
        window = CallPixola("pxGetClickInfo", &x, &y, &state, &count);
        // The count is marked as seen even if the click is then refused for not being a left one,
        // so that it is not reported later.
        const int32_t clicks = count - std::exchange(seenCount, count);
        if (leftOnly && (state & kClickButtons) != 0) return false;
        // A count that went from 5 to 7 gives 2 new clicks. If it fell from 40 to 1, the
        // difference is -39 and 0 is stored, but the caller still learns that there was a click.
        newClicks = clicks >= 0 && clicks <= kMaxPlausibleClicks ? clicks : 0;
        seenState = state;
        seenWindow = window;
        return clicks != 0;
    }

    // 1 for the left one. The others have a bit each.
    int Button() const {
        // The division moves the bit of the right button to position 0. It has no zeros below it
        // and gives 2, the next bit gives 3, and so on; of several buttons the lowest bit counts.
        const unsigned others = (state & kClickButtons) / kRightClick;
        return others != 0 ? 2 + std::countr_zero(others) : 1;
    }
};

// !ImgClick[item], !ImgLClick[item]
template <bool kLeftOnly>
Error ImgClick(Invocation& invocation) {
    enum Item { IsNew, X, Y, Keys, Button, Window, Clicks };
    ClickCells click(invocation.Cells());
    click.cells.signedResults = 0;
    const int item = invocation.Int(0);
    // Item 0 asks the viewer. The other items read the click that was kept, unless the two counts
    // differ, for instance because a macro has changed a cell.
    const bool fetches = item == IsNew || click.seenCount != click.count;
    if (fetches && !click.Fetch(kLeftOnly)) return invocation.Return(0);
    switch (item) {
        case X: return invocation.Return(click.x);
        case Y: return invocation.Return(click.y);
        // The bits below those of the buttons.
        case Keys: return invocation.Return(click.state & (kRightClick - 1));
        case Button: return invocation.Return(click.Button());
        case Window: return invocation.Return(click.seenWindow);
        case Clicks: return invocation.Return(click.newClicks);
        default: return invocation.Return(fetches);
    }
}

// !Diagram[item]
Error Diagram(Invocation& invocation) {
    constexpr int kQueries[] = {kQueryDiagramState, 0x80, 0x81, 0x82, 0x84};
    constexpr double kOnlyAsking = -1e-40;
    const uint32_t item = invocation.UInt32(0);
    if (item >= std::size(kQueries) || !HasDiagramParameters()) return invocation.Return(0);
    if (item > 0) {
        return invocation.Return(
            SetDiagramParameter(kAllViewerWindows, kQueries[item], kOnlyAsking));
    }
    const double state = SetDiagramParameter(kAllViewerWindows, kQueries[item], kDiagramAtRest);
    // Exclusive or with the value at rest makes the result 0 when the viewer reports just that
    // value.
    return invocation.Return(static_cast<uint32_t>(TruncToInt64(state)) ^ kDiagramAtRest);
}

constexpr Builtin kPlotBuiltins[] = {
    {Command::Plot, Plot},
};

constexpr SystemVariable kPlotVariables[] = {
    {SysVar::Diagram, Diagram},
    {SysVar::ImgClick, ImgClick<false>},
    {SysVar::ImgLClick, ImgClick<true>},
    {SysVar::PixolaQ, PixolaQ},
};

}  // namespace

void RegisterPlotBuiltins() {
    RegisterBuiltins(kPlotBuiltins);
    RegisterSystemVariables(kPlotVariables);
    // Reset at both ends of a run, so that a diagram chosen in one run does not carry over to the
    // next.
    g_Lifecycle.runStart.Add(ResetPlotState);
    g_Lifecycle.runEnded.Add(ResetPlotState);
    g_Lifecycle.freeLibraries.Add(FreePixolaOfRun);
    g_Lifecycle.shutDown.Add(FreePixola);
}
