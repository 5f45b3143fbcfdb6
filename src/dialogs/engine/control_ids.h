// The id of a control tells the dialog engine what it is and which value it shows.
//
// Macros address controls by these numbers too, so they never change.
#pragma once

struct IdRange {
    int first;
    int count;

    constexpr bool Has(int id) const { return id >= first && id < first + count; }
    constexpr int IndexOf(int id) const { return id - first; }
    constexpr int operator[](int index) const { return first + index; }
};

// The first half of each of these two ranges is for the controls in the fixed font.
constexpr IdRange kListBoxes{1410, 200};
constexpr IdRange kComboBoxes{1610, 400};

constexpr IdRange kPushButtons{7000, 1200};
constexpr IdRange kNumberEdits{8200, 200};
constexpr IdRange kNumberBars{8400, 200};  // Bar k moves edit k.
constexpr IdRange kCheckBoxes{8600, 200};
constexpr IdRange kTexts{8800, 200};
constexpr IdRange kIntegerEdits{9500, 40};
constexpr IdRange kListCombos{9540, 40};
constexpr IdRange kIntegerBars{9600, 40};
constexpr IdRange kPlainBars{9680, 20};  // An even id and the next can form a scroll cross.

// Four blocks of ten ids, for groups of two, three, four and five buttons.
constexpr IdRange kFixedRadioButtons{9820, 40};

// Groups of any size, with one id left out between them.
constexpr IdRange kRadioButtons{9860, 100};

// A command that makes the engine forget what is being typed into a number field.
constexpr int kForgetEditCommand = 9998;

constexpr int kWatchOutputBox = 9991;
constexpr int kWatchInputBox = 9999;
