// Protected macro sources: "!IPC", a mode digit, eleven random characters, the scrambled text.
//
// The key is computed from the header, so this keeps a source from being read in passing, and no
// more. The IDE writes the form; every loader opens it with the function here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline bool IsProtectedSource(std::string_view stored) { return stored.starts_with("!IPC"); }

// The text may hold any bytes. The seed, a tick count for instance, chooses the header.
std::string ProtectSource(std::string_view text, uint32_t seed);

// The text within a protected source, or nothing if the header is missing or cut short.
std::optional<std::string> OpenProtectedSource(std::string_view stored);

// A protected *file* ends in a NUL that is not part of the scrambled text, and the scrambling
// depends on the length. So whoever reads a source from a file passes it through here first; a
// file that is not protected comes back as it is. A resource has no such NUL.
std::string_view WithoutProtectedFileEnd(std::string_view file);
