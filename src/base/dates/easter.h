// The date of Easter Sunday, from which macros work out the movable holidays.
#pragma once

struct DayOfYear {
    int month;
    int day;

    friend bool operator==(DayOfYear, DayOfYear) = default;
};

// In the Gregorian calendar.
DayOfYear ComputeEaster(unsigned year);
