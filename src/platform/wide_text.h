// UTF-16 text inside the language's byte strings.
//
// A code unit above 255 travels as an escape of three bytes: 0x1C plus its top two bits, then twice
// 0x80 plus seven bits. Any other byte stands for the unit of its own value (Latin-1, whatever the
// code page). No byte of an escape is a zero, a quote or a path separator, so escaped text passes
// through all string functions. Macros store it in files: the form never changes.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Set once an escape has been made in this run. Until then, bytes that merely look like one are
// handed to Windows as they are.
inline bool g_Utf8Mode = false;

constexpr size_t kWideEscapeSize = 3;

// The escape of one unit. Sets g_Utf8Mode.
std::array<char, kWideEscapeSize> MakeWideEscape(wchar_t unit);

bool HasWideEscape(std::string_view text);

// Sets g_Utf8Mode if the result holds an escape.
std::string WideToEscaped(std::wstring_view text);
std::wstring EscapedToWide(std::string_view text);

// For plain text, without escapes, in the user's code page.
std::wstring AnsiToWide(std::string_view text);

// A character that the code page lacks becomes a similar one, or a question mark.
std::string ToCodePage(std::wstring_view text, unsigned codePage);

// Writes every escape as RTF's \uN? and copies the rest.
std::string EscapedToRtf(std::string_view text);

// The same for RTF that a rich-edit control made from escaped text, where an escape has become
// three groups of the form \'hh.
std::string CleanUpRtfEscapes(std::string_view rtf);
