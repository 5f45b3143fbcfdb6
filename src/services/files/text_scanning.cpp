#include "services/files/text_scanning.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "algorithms/text/rtf.h"
#include "base/numbers/number_text.h"

namespace {

// Whole sectors, because a disk that is opened as a device can be read in no other way.
constexpr size_t kChunkSize = 4096;

// The part of a file that has been read and is still needed.
class Window {
public:
    explicit Window(File& file) : file_(file), start_(file.Position()) {}

    std::string_view Text() const { return text_; }

    // False if there was nothing more to read.
    bool Extend(size_t count) {
        const size_t old = text_.size();
        text_.resize(old + count);
        const auto read = file_.ReadAvailable(AsWritableBytes(text_).subspan(old));
        text_.resize(old + read.value_or(0));
        return text_.size() > old;
    }

    void Drop(size_t count) {
        text_.erase(0, count);
        start_ += count;
    }

    // The next read of the file begins with this character. A device cannot go back.
    void ContinueAt(size_t index) {
        if (index != text_.size()) static_cast<void>(file_.Seek(start_ + index));
    }

private:
    File& file_;
    uint64_t start_;
    std::string text_;
};

std::optional<size_t> RecordEnd(std::string_view text, std::string_view terminators, size_t from) {
    constexpr size_t kByteValues = 256;
    std::array<bool, kByteValues> ends{};
    for (const char c : terminators) ends[static_cast<uint8_t>(c)] = true;
    ends[0] = true;
    for (size_t i = from; i < text.size(); ++i) {
        if (ends[static_cast<uint8_t>(text[i])]) return text[i] == '\0' ? i : i + 1;
    }
    return std::nullopt;
}

std::string_view Wanted(TextSearch search) {
    return search.text.empty() ? std::string_view("\0", 1) : search.text;
}

auto SameCharacter(TextSearch search) {
    constexpr int kCaseBit = 0x20;
    return [mask = search.ignoreCase ? ~kCaseBit : ~0](char a, char b) {
        return ((a ^ b) & mask) == 0;
    };
}

struct RtfComparison {
    bool matches;
    size_t end;  // Behind the last character that was compared.
};

RtfComparison CompareRtf(std::string_view rtf, size_t start, TextSearch search) {
    for (const char wanted : Wanted(search)) {
        const auto found = RtfNextChar(rtf, start);
        if (!found || !SameCharacter(search)(*found, wanted)) return {false, start};
    }
    return {true, start};
}

}  // namespace

std::optional<size_t> ReadRecord(File& file, std::span<char> buffer, std::string_view terminators) {
    const uint64_t start = file.Position();
    const size_t step = terminators.empty() ? buffer.size() : kChunkSize;
    size_t filled = 0;
    std::optional<size_t> end;
    while (!end) {
        const auto piece = buffer.subspan(filled, std::min(step, buffer.size() - filled));
        const size_t count = file.ReadAvailable(AsWritableBytes(piece)).value_or(0);
        end = RecordEnd({buffer.data(), filled + count}, terminators, filled);
        filled += count;
        if (!end && (count < piece.size() || filled == buffer.size())) end = filled;
    }
    if (filled == 0) return std::nullopt;
    if (*end < filled) static_cast<void>(file.Seek(start + *end));
    return end;
}

std::optional<size_t> ReadRecord(File& file, ReadAhead& ahead, std::span<char> buffer,
                                 std::string_view terminators) {
    std::optional<size_t> end;
    for (size_t searched = 0; !end;) {
        const std::string_view text = ahead.Unread().substr(0, buffer.size());
        end = RecordEnd(text, terminators, searched);
        searched = text.size();
        const bool isCut = text.size() == buffer.size();
        if (!end && (isCut || !ahead.Extend(file, buffer.size() - text.size()))) {
            if (text.empty()) return std::nullopt;
            end = text.size();
        }
    }
    // The buffer gets what the reads of the other form put there, behind the record too.
    const size_t step = terminators.empty() ? buffer.size() : kChunkSize;
    const bool endsAtNul =
        *end < ahead.Unread().size() && ahead.Unread()[*end] == '\0' &&
        (*end == 0 || terminators.find(ahead.Unread()[*end - 1]) == terminators.npos);
    const size_t decider = endsAtNul || *end == 0 ? *end : *end - 1;
    const size_t filled = std::min(buffer.size(), (decider / step + 1) * step);
    while (ahead.Unread().size() < filled && ahead.Extend(file, filled - ahead.Unread().size())) {
    }
    const std::string_view text = ahead.Unread().substr(0, filled);
    std::memcpy(buffer.data(), text.data(), text.size());
    ahead.Consume(*end);
    return end;
}

std::optional<ScannedNumber> ReadNumber(File& file) {
    constexpr size_t kReach = 128;
    constexpr size_t kUndecided = sizeof "e+" - 1;  // What may turn out to belong to the number.

    Window window(file);
    window.Extend(kReach);
    const size_t first = window.Text().find_first_of("0123456789-.");
    if (first == std::string_view::npos) return std::nullopt;
    window.Drop(first);

    Parsed<double> number;
    do {
        number = ParseDecimalDouble(window.Text());
    } while (number.length + kUndecided >= window.Text().size() &&
             window.Extend(std::max(kReach, number.length)));

    const bool atEnd = number.length == window.Text().size();
    window.ContinueAt(atEnd ? number.length : number.length + 1);
    if (number.length == 0) return std::nullopt;
    return ScannedNumber{number.value, atEnd ? '\0' : window.Text()[number.length]};
}

std::optional<bool> FindInFile(File& file, TextSearch search, int64_t limit,
                               const KeepGoing& keepGoing) {
    const std::string_view wanted = Wanted(search);
    const size_t step = std::max(kChunkSize, wanted.size());
    Window window(file);
    for (size_t left = limit > 0 ? limit : SIZE_MAX; window.Extend(std::min(step, left));) {
        if (!keepGoing()) return std::nullopt;
        const std::string_view text = window.Text();
        if (const auto match = std::ranges::search(text, wanted, SameCharacter(search))) {
            window.ContinueAt(match.end() - text.begin());
            return true;
        }
        left -= std::min(step, left);
        window.Drop(text.size() - std::min(text.size(), wanted.size() - 1));
    }
    return false;
}

std::optional<bool> FindInRtfFile(File& file, TextSearch search, const KeepGoing& keepGoing) {
    Window window(file);
    for (bool more = true; more;) {
        if (!keepGoing()) return std::nullopt;
        more = window.Extend(std::max(kChunkSize, window.Text().size()));
        const std::string_view rtf = window.Text();
        size_t start = 0;
        for (; start < rtf.size(); ++start) {
            const auto [matches, end] = CompareRtf(rtf, start, search);
            // Markup that the window cuts off may mean something else once it is whole.
            if (more && end + kRtfLookAhead > rtf.size()) break;
            if (matches) {
                window.ContinueAt(end);
                return true;
            }
        }
        window.Drop(start);
    }
    return false;
}
