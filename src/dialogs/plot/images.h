// Images: a matrix as a picture with a pixel for each element, or a picture from a file.
//
// The options must have been settled (plot.cpp).
#pragma once

#include <string>

#include "dialogs/plot/plot_data.h"
#include "dialogs/plot/plot_options.h"

// What is narrower or lower than this is taken for a curve.
constexpr int kLeastImageSide = 3;

// A pixel for each of the data's columns and rows. The data is kept for ShowPlotCursor.
void PlotImage(PlotData data, const PlotOptions& options);

// An empty name shows the window's present image again. False if there is no image.
bool PlotImageFile(const std::string& name, const PlotOptions& options);

// Answers WM_PLOT_CURSOR: shows the value under the mouse in the watch window.
void ShowPlotCursor(WPARAM wParam, LPARAM lParam);
