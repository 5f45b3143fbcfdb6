// PixolaQ64.dll: the windows in which Plot shows curves and images.
//
// There are 32 diagrams and 32 images, each known by its number from 1. Any other number is
// answered with 0. The library copies what it is given and has no message loop: its windows belong
// to the caller's thread. A closed window keeps its content and opens again with the next call.
// Integer results are 64 bits wide, because callers read the whole register.
#pragma once

#include <cstdint>

#include "platform/gui/viewer_codes.h"
#include "platform/win32.h"

#define VIEWER_API extern "C" __declspec(dllexport)

// Makes a diagram the current one and shows it. A bad number means 1, a null title no change.
VIEWER_API int64_t pxDiagramWnd(int number, HWND parent, const char* title, uint32_t flags,
                                uint32_t style, int width, int height, int x, int y);

// Adds a curve to the current diagram. `gap` bytes lie between two samples. Colour 0 is automatic.
VIEWER_API int64_t pxDisplayDiagram(const void* samples, int64_t count, uint32_t flags,
                                    uint32_t colour, int gap, int, int);

// Diagrams have no settings. This only answers the query for their state.
VIEWER_API double pxSetDiagramParameter(int number, int parameter, double value);

// The pixels of an image of 8, 16 or 24 bits (blue, green, red): top row first, rows unpadded.
// They are zero, unless the image had this size and depth before. Null on failure.
VIEWER_API void* pxImageNew(int number, HWND parent, int width, int height, int bits,
                            uint32_t flags);

// Reads a BMP, JPEG or TIFF file as 24 bits. A failure leaves no image.
VIEWER_API int64_t pxLoadImage(int number, const char* path, const char*);

VIEWER_API void* pxGetImg16Data(int number);
VIEWER_API int64_t pxGetBytePerLine(int number);
VIEWER_API int64_t pxGetXSize(int number);
VIEWER_API int64_t pxGetYSize(int number);
VIEWER_API int64_t pxGetBitPerPixel(int number);

// Shows the pixels as they are now.
VIEWER_API int64_t pxImageUpdate(int number, int);
VIEWER_API HWND pxGetImgHWnd(int number);

// Palette 3 is a colour ramp, 4 runs from blue over white to red, all others are grey.
VIEWER_API int64_t pxSetPalette(int number, int palette);

// Mode 3 with both limits 0 shows the high byte of 16-bit pixels; all else stretches their range.
VIEWER_API int64_t pxSetImg16Display(int number, int mode, double low, double high);

VIEWER_API int64_t pxSetWindowStyle(int number, uint32_t style);
VIEWER_API int64_t pxSetImageFlags(int number, uint32_t flags);
VIEWER_API int64_t pxOpenImageWindow(int number, HWND parent, const char* title);

// Screen pixels for each of the image. A negative zoom fills the window, 0 changes nothing.
VIEWER_API int64_t pxSetWindowZoom(int number, double zoom, double, int);
VIEWER_API int64_t pxFitWindowSize(int number, int, int, int);
VIEWER_API int64_t pxSetWindowSizePos(int number, int width, int height, int x, int y,
                                      uint32_t flags);

// Chooses who hears of the mouse: `listener` by message, or `output` as the text "x,y".
VIEWER_API int64_t pxSetInfoWindow(int mode, HWND listener, int, HWND output);

// The last click, in the coordinates of the data. Answers the number of its window.
VIEWER_API int64_t pxGetClickInfo(double* x, double* y, int* state, int* count);
