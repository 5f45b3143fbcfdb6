/*
 * Writes the fields of a tm through one of three fixed patterns, without normalising them.
 */
#include "base/dates/time_text.h"

#include "base/numbers/number_text.h"

std::string FormatTime(const tm& t, TimeForm form) {
    const int year = t.tm_year + kBaseYear;
    // tm counts months from 0, so December comes in as 11.
    const int month = t.tm_mon + 1;
    if (form == TimeForm::German) {
        return Format("%02d.%02d.%04d %02d:%02d:%02d", t.tm_mday, month, year, t.tm_hour, t.tm_min,
                      t.tm_sec);
    }
    // Both patterns run from year to second and so share their arguments.
    return Format(form == TimeForm::English ? "%04d/%02d/%02d %02d:%02d:%02d"
                                            : "%04d-%02d-%02d_%02d-%02d-%02d",
                  year, month, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}
