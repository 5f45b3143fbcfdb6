// The flags and numbers that pass between Plot and the library that shows its pictures.
//
// Our own viewer (src/viewer/) is one such library. It ignores what is marked as a hint: that is
// passed on for the sake of others, which a user may put in its place.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "platform/win32.h"

// Diagrams and images are each numbered from 1 up to this.
constexpr int kViewerWindowCount = 32;
constexpr int kAllViewerWindows = -1;

constexpr bool IsViewerWindow(int number) { return number >= 1 && number <= kViewerWindowCount; }

// Diagrams.

enum class CurveFlag : uint32_t {
    Plus = 0x1,     // the next curve joins this one
    XValues = 0x2,  // not a curve: the abscissas of those that follow
    Init = 0x4,     // cancels Add
    Add = 0x40,     // join the curves that are there
    LogX = 0x10040000,
    LogY = 0x10080000,

    // Hints.
    Split = 0x10,
    Split1 = 0x20010,
    Split2 = 0x60010,
    Dates = 0x1000,
    Times = 0x2000,
    Frame = 0x4000,
    NoFlicker = 0x8000,
    PowersOfTenX = 0x10010000,
    PowersOfTenY = 0x10020000,
    VaryingLength = 0x20000000,
    Gaps = 0x80100000,
};
DECLARE_FLAGS(CurveFlag);

// Bits 8 to 11 of the curve flags.
enum class SampleType { F64, U8, U16, I16, I32, F32, U32, I64 };
constexpr int kSampleTypeShift = 8;
constexpr uint32_t kSampleTypeMask = 0xF;

// A curve's colour is a COLORREF, except that 0 leaves the choice to the viewer.
constexpr uint32_t kAutomaticCurveColour = 0;
constexpr uint32_t kBlackCurveColour = 0x1000000;

enum class DiagramFlag : uint32_t {
    Size = 0x4,
    Position = 0x8,

    // Hints.
    Placed = 0x2,
    NoZoom = 0x10,
};
DECLARE_FLAGS(DiagramFlag);

// The diagram parameter that asks for the state, and the bit of the answer that means "at rest".
constexpr int kQueryDiagramState = 0x83;
constexpr uint32_t kDiagramAtRest = 0x1000;

// Images.

enum class ImageFlag : uint32_t {
    Child = 0x100,

    // Hints.
    Not16Bits = 0x1,
    KeepPixels = 0x80000000,
};
DECLARE_FLAGS(ImageFlag);

enum class PlacementFlag : uint32_t { Position = 0x1, Size = 0x2, Fit = 0x4 };
DECLARE_FLAGS(PlacementFlag);

// Every other number means grey.
enum class Palette { Grey = 0, Ramp = 3, BlueWhiteRed = 4 };

// With both limits 0, this way of showing 16-bit pixels takes their high byte.
constexpr int kHighByteDisplay = 3;

// The mouse.

// Bits of a click's state. The left button has none.
constexpr int kRightClick = 0x1000;
constexpr int kMiddleClick = 0x2000;
constexpr int kClickButtons = 0xF000;

// How the position of the mouse over an image is reported.
enum class InfoMode { AsText = 0, AsMessage = 1 };

// wParam: image number << 16. lParam: x | y << 16, in pixels of the image.
constexpr UINT WM_PLOT_CURSOR = 31030;
