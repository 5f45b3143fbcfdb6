#include "platform/wide_text.h"

#include "platform/win32.h"

#include "base/bytes.h"
#include "base/numbers/number_text.h"

#include <charconv>
#include <optional>

namespace {

constexpr unsigned kLead = 0x1C;
constexpr unsigned kLeadPayload = 0x03;
constexpr unsigned kTrail = 0x80;
constexpr unsigned kTrailPayload = 0x7F;
constexpr int kTrailBits = 7;

constexpr std::string_view kRtfBytePrefix = "\\'";
constexpr size_t kRtfByteSize = kRtfBytePrefix.size() + 2;

bool IsLead(unsigned value) { return (value & ~kLeadPayload) == kLead; }

// Whether three values in a row, be they bytes or units, would be read as an escape.
bool LooksLikeEscape(unsigned first, unsigned second, unsigned third) {
    return IsLead(first) && second >= kTrail && third >= kTrail;
}

wchar_t Decode(unsigned lead, unsigned second, unsigned third) {
    return (lead & kLeadPayload) << (2 * kTrailBits) | (second & kTrailPayload) << kTrailBits |
           (third & kTrailPayload);
}

std::optional<wchar_t> LeadingEscape(std::string_view text) {
    const ByteView bytes = AsBytes(text);
    if (bytes.size() < kWideEscapeSize || !LooksLikeEscape(bytes[0], bytes[1], bytes[2])) {
        return std::nullopt;
    }
    return Decode(bytes[0], bytes[1], bytes[2]);
}

std::optional<wchar_t> LeadingRtfEscape(std::string_view rtf) {
    if (rtf.size() < kWideEscapeSize * kRtfByteSize) return std::nullopt;
    uint8_t bytes[kWideEscapeSize];
    for (uint8_t& byte : bytes) {
        if (!rtf.starts_with(kRtfBytePrefix)) return std::nullopt;
        const char* end = rtf.data() + kRtfByteSize;
        if (std::from_chars(rtf.data() + kRtfBytePrefix.size(), end, byte, 16).ptr != end) {
            return std::nullopt;
        }
        rtf.remove_prefix(kRtfByteSize);
    }
    if (!IsLead(bytes[0])) return std::nullopt;
    return Decode(bytes[0], bytes[1], bytes[2]);
}

std::string ReplaceWithRtfUnits(std::string_view text,
                                std::optional<wchar_t> (*leadingEscape)(std::string_view),
                                size_t escapeSize) {
    std::string rtf;
    while (!text.empty()) {
        const auto unit = leadingEscape(text);
        if (unit) {
            rtf += "\\u" + std::to_string(*unit) + '?';
        } else {
            rtf += text.front();
        }
        text.remove_prefix(unit ? escapeSize : 1);
    }
    return rtf;
}

bool FirstUnitNeedsEscape(std::wstring_view text) {
    return text[0] > UINT8_MAX ||
           (text.size() >= kWideEscapeSize && LooksLikeEscape(text[0], text[1], text[2]));
}

}  // namespace

std::array<char, kWideEscapeSize> MakeWideEscape(wchar_t unit) {
    g_Utf8Mode = true;
    return {static_cast<char>(kLead | unit >> (2 * kTrailBits)),
            static_cast<char>(kTrail | (unit >> kTrailBits & kTrailPayload)),
            static_cast<char>(kTrail | (unit & kTrailPayload))};
}

bool HasWideEscape(std::string_view text) {
    for (; !text.empty(); text.remove_prefix(1)) {
        if (LeadingEscape(text)) return true;
    }
    return false;
}

std::string WideToEscaped(std::wstring_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (; !text.empty(); text.remove_prefix(1)) {
        if (FirstUnitNeedsEscape(text)) {
            escaped.append(MakeWideEscape(text.front()).data(), kWideEscapeSize);
        } else {
            escaped += static_cast<char>(text.front());
        }
    }
    return escaped;
}

std::wstring EscapedToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    while (!text.empty()) {
        const auto unit = LeadingEscape(text);
        wide += unit.value_or(static_cast<uint8_t>(text.front()));
        text.remove_prefix(unit ? kWideEscapeSize : 1);
    }
    return wide;
}

std::string ToCodePage(std::wstring_view text, unsigned codePage) {
    const auto convert = [&](char* out, int size) {
        return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out,
                                   size, nullptr, nullptr);
    };
    std::string converted(convert(nullptr, 0), '\0');
    convert(converted.data(), static_cast<int>(converted.size()));
    return converted;
}

std::string EscapedToRtf(std::string_view text) {
    return ReplaceWithRtfUnits(text, LeadingEscape, kWideEscapeSize);
}

std::string CleanUpRtfEscapes(std::string_view rtf) {
    // Some controls write the first byte of an escape as it is.
    std::string spelled;
    for (size_t at = 0; at < rtf.size(); ++at) {
        const bool isRawLead = IsLead(rtf[at]) && rtf.substr(at + 1).starts_with(kRtfBytePrefix);
        isRawLead ? AppendFormat(spelled, "\\'%02x", rtf[at]) : spelled.push_back(rtf[at]);
    }
    return ReplaceWithRtfUnits(spelled, LeadingRtfEscape, kWideEscapeSize * kRtfByteSize);
}

std::wstring AnsiToWide(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), text.size(), wide.data(), wide.size()));
    return wide;
}
