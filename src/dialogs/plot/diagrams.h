// Curves. Successive calls of one run can build up one diagram, so a little is remembered.
#pragma once

#include "dialogs/plot/plot_data.h"
#include "dialogs/plot/plot_options.h"

inline DiagramChoice g_DiagramChoice;

void ResetPlotState();

// Without x data, the points are numbered. The options must have been settled (plot.cpp).
Error PlotDiagram(PlotData& x, PlotData& y, const PlotOptions& options);
