// Steps through RTF as if it were plain text, for searches.
//
// This is no parser: braces and control words are passed over, whatever they mean. Only \par stays
// as it is written, so that a search can ask for the end of a paragraph and never runs across one.
#pragma once

#include <optional>
#include <string_view>

// How far behind a character's end RtfNextChar may have looked to tell what it is.
constexpr size_t kRtfLookAhead = 4;

// The next plain character from `position` on, which moves behind it. Nothing at the end.
std::optional<char> RtfNextChar(std::string_view rtf, size_t& position);
