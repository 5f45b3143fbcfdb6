// What the option texts of Plot ask for: "add logy Color=0xFF Title=Decay".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "algorithms/images/level_mapping.h"
#include "interp/run/context.h"
#include "platform/gui/viewer_codes.h"

enum class PlotSwitch : uint16_t {
    EightBits = 0x001,
    AsImage = 0x002,
    Fit = 0x004,
    KeepSize = 0x008,
    Rgb = 0x010,
    Bgr = 0x020,
    Flicker = 0x040,
    Child = 0x080,
    Mouse = 0x100,
    ChoosesDiagram = 0x200,  // Window= or Select=
    LacksContainer = 0x400,  // In place of Child, when there is no window to be the child of.
};
DECLARE_FLAGS(PlotSwitch);

// A size or a position. A part that was not given is negative.
struct PlotPair {
    int first = -1;
    int second = -1;
    bool inDialogUnits = false;
};

struct Zoom {
    double first;
    double second = 0;
};

// How a viewer is to show 16-bit pixels.
struct WordDisplay {
    double first = -1;
    double second = -1;
    int mode = 1;
};

struct DiagramSetting {
    int window;
    int parameter;
    double value;
};

constexpr int32_t kNoColour = -1;

struct PlotOptions {
    Flags<PlotSwitch> switches;
    Flags<CurveFlag> curveFlags;
    Flags<CurveFlag> xFlags;

    std::optional<int32_t> number;  // The last parameter that is no text, unless that is -1.
    std::optional<int32_t> colour;  // kNoColour is the same as none.
    std::optional<std::string> title;
    int imageWindow = 1;
    HWND parent = nullptr;
    PlotPair size;
    PlotPair position;
    std::optional<Zoom> zoom;

    int rowLength = 0;
    LevelOptions levels;
    WordDisplay wordDisplay;

    std::vector<DiagramSetting> settingsBefore;
    std::optional<double> settingAfter;  // For kSettingAfterDrawing.

    bool HasSize() const { return size.first > 0 && size.second > 0; }
    bool HasPosition() const { return position.first >= 0 && position.second >= 0; }
    bool IsTrueColour() const { return switches.Any(PlotSwitch::Rgb | PlotSwitch::Bgr); }
};

constexpr int kSettingAfterDrawing = 1;

// Which diagram the next curve goes to. It carries over from one Plot of a run to the next.
struct DiagramChoice {
    int current = 1;
    int standard = 1;
    bool hasOwnTitle = false;
};

// Adds one text to the options. It fails only for an expression that cannot be evaluated, and those
// can run macro code.
Error ParsePlotOptions(MacroContext& context, const std::string& text, PlotOptions& options,
                       DiagramChoice& diagram);
