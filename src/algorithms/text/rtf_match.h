// Compares a plain word with RTF, whose markup may stand anywhere inside the word.
#pragma once

#include <optional>
#include <string_view>

// The number of bytes, markup included, in which the text begins with the word.
std::optional<size_t> RtfStartsWith(std::string_view rtf, std::string_view word,
                                    bool caseSensitive);
