// Reads lines and numbers from an open file, and searches it.
//
// Macros share the file's position with these functions, so each reads ahead a little and then
// moves the position back behind what it has used. Only ReadRecord may keep what it has read
// ahead, which the cached read handle gives back to whoever else uses it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "algorithms/keep_going.h"
#include "platform/files/file.h"
#include "services/files/cached_files.h"

// Reads up to and including the first of the terminators. The text also ends before a NUL and
// where the buffer does. Gives its length, or nothing at the end of the file.
std::optional<size_t> ReadRecord(File& file, std::span<char> buffer, std::string_view terminators);

// The same, from what has been read ahead of the file's position, and reading ahead for the next.
std::optional<size_t> ReadRecord(File& file, ReadAhead& ahead, std::span<char> buffer,
                                 std::string_view terminators);

struct ScannedNumber {
    double value;
    char follower;  // The character behind the number, which is read too; NUL at the end.
};

// The next decimal number, if one begins within 128 bytes.
std::optional<ScannedNumber> ReadNumber(File& file);

struct TextSearch {
    std::string_view text;  // Empty stands for one NUL.
    bool ignoreCase;        // Ignores bit 5 of every byte, letter or not.
};

// Both leave the position behind the match, or else behind what they have looked at. A `limit` that
// is positive is the most bytes to look at. They ask `keepGoing` before each piece of the file, and
// give nothing if it gives up.
std::optional<bool> FindInFile(File& file, TextSearch search, int64_t limit,
                               const KeepGoing& keepGoing);
std::optional<bool> FindInRtfFile(File& file, TextSearch search, const KeepGoing& keepGoing);
