// Date and time as the language writes them.
#pragma once

#include <ctime>
#include <string>

constexpr int kBaseYear = 1900;  // What the year of a tm counts from.

enum class TimeForm {
    German,    // 31.12.1999 23:59:00
    English,   // 1999/12/31 23:59:00
    FileName,  // 1999-12-31_23-59-00
};

// Stands for a moment that the calendar does not reach.
constexpr char kNoTimeText[] = "00.00.0000 00:00:00";

std::string FormatTime(const tm& t, TimeForm form);
