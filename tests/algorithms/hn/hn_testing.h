// What the tests of the Hn numbers and the curves share: operands from text, and tables from files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/text.h"
#include "algorithms/hn/values/value.h"

// Also reads "inf", "-inf" and "nan".
inline HnNumber Number(std::string_view text) {
    if (text.ends_with("inf")) return HnNumber::Infinity(text.starts_with('-'));
    return text == "nan" ? HnNumber::NaN() : HnParseText(text);
}

// "#1.5" is a plain number, "2@7" an Hn value of resolution 7.
inline HnOperand Operand(const std::string& text) {
    if (text.empty()) return PlainNumber{};
    if (text.starts_with('#')) return PlainNumber{std::stod(text.substr(1))};
    const size_t at = text.find('@');
    return HnValue{Number(text.substr(0, at)),
                   at == text.npos ? 0 : std::stoi(text.substr(at + 1))};
}

// The reverse of Operand, in decimal.
inline std::string Text(const HnOperand& operand) {
    const auto* value = std::get_if<HnValue>(&operand);
    if (!value) return "#" + std::to_string(HnOperandInt(operand));
    return HnToDecimalText(value->number) +
           (value->resolution != 0 ? "@" + std::to_string(value->resolution) : "");
}

// The text of a result, or "error 38".
template <typename Work>
std::string Outcome(Work work) {
    std::string text;
    const Error error = RunHnComputation(nullptr, [&] { text = work(); });
    return Failed(error) ? "error " + std::to_string(static_cast<int>(error)) : text;
}

// The words of every line that is not a comment.
inline std::vector<std::vector<std::string>> ReadTable(const char* file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream input(file);
    for (std::string line; std::getline(input, line);) {
        if (line.starts_with('#')) continue;
        std::istringstream words(line);
        rows.emplace_back();
        for (std::string word; words >> word;) rows.back().push_back(word);
    }
    EXPECT_FALSE(rows.empty()) << file;
    return rows;
}
