#include "algorithms/crypto/files/conv_filename.h"

#include <optional>

#include "algorithms/crc32.h"
#include "algorithms/crypto/cipher_constants.h"
#include "algorithms/crypto/files/name_cipher.h"

namespace {

constexpr char kEscape = '\xAC';

constexpr std::string_view kForbidden = "\"*/:<>?\\|\xBC\xBD\xBE";
constexpr std::string_view kForbiddenLetters = "'ald[]qbI423";

// Look-alikes of the characters that Windows-1252 has from 0x80 on.
constexpr uint8_t kFirstHighControl = 0x80;
constexpr std::string_view kHighControlLetters =
    "E\xA1,f;.+=^%S{O\xA2Z\xA3\xA4`\xB4\xAB\xBB\xB7-\xAD"
    "5Ts}o6zY";
constexpr size_t kControlCount = 32;
static_assert(kHighControlLetters.size() == kControlCount);

// Both ranges of controls also have a range of letters. That of the high ones is only read.
constexpr uint8_t kFirstHighControlLetter = 0xC0;
constexpr uint8_t kFirstControlLetter = 0xE0;

std::optional<char> EscapeLetter(char c, Flags<NameOption> options) {
    const uint8_t byte = c;
    if (byte < kControlCount) return kFirstControlLetter + byte;
    if (const size_t high = byte - kFirstHighControl; high < kControlCount)
        return kHighControlLetters[high];
    if (const size_t at = kForbidden.find(c); at != kForbidden.npos) return kForbiddenLetters[at];
    if (c == kEscape && !options.Has(NameOption::SingleEscapeByte)) return kEscape;
    return std::nullopt;
}

std::optional<char> EscapedCharacter(char letter, Flags<NameOption> options) {
    if (const size_t at = kHighControlLetters.find(letter); at != kHighControlLetters.npos)
        return kFirstHighControl + at;
    if (letter == kEscape && !options.Has(NameOption::SingleEscapeByte)) return kEscape;
    if (options.Has(NameOption::KeepForbiddenEscaped)) return std::nullopt;

    const uint8_t byte = letter;
    if (byte == kFirstControlLetter) return std::nullopt;  // A NUL would end the text here.
    if (byte > kFirstControlLetter) return byte - kFirstControlLetter;
    if (byte >= kFirstHighControlLetter) return byte - kFirstHighControlLetter + kFirstHighControl;
    if (const size_t at = kForbiddenLetters.find(letter); at != kForbiddenLetters.npos)
        return kForbidden[at];
    return std::nullopt;
}

std::string Escape(std::string_view text, Flags<NameOption> options) {
    std::string escaped;
    for (const char c : text) {
        const std::optional<char> letter = EscapeLetter(c, options);
        if (letter) escaped += kEscape;
        escaped += letter.value_or(c);
    }
    return escaped;
}

std::string Unescape(std::string_view escaped, Flags<NameOption> options) {
    std::string text;
    for (size_t i = 0; i < escaped.size(); ++i) {
        const bool escapes = escaped[i] == kEscape && i + 1 < escaped.size();
        const std::optional<char> character =
            escapes ? EscapedCharacter(escaped[i + 1], options) : std::nullopt;
        text += character.value_or(escaped[i]);
        if (character) ++i;
    }
    return text;
}

// The same text and password always get the same padding, so a file can be found by its name.
// The longer a name, the less it gets.
size_t PaddingSize(std::string_view text, std::string_view password) {
    constexpr size_t kShortest = 4, kFirstMedium = 17, kLastMedium = 63, kFirstLong = 97,
                     kFirstUnpadded = 144;
    const size_t length = text.size();
    if (length >= kFirstUnpadded) return 0;
    const uint32_t dice =
        Crc32Update(Crc32Update(kNamePaddingCrcStart, AsBytes(text)), AsBytes(password));
    if (length >= kFirstLong) return dice % 2;

    size_t blanks = dice % 4;
    if (length < kShortest) blanks += kShortest - length;
    const bool oneInSixteen = (dice >> 8) % 16 == 0;
    if (oneInSixteen && length >= kFirstMedium && length <= kLastMedium) blanks += (dice >> 2) % 8;
    return blanks;
}

}  // namespace

std::string ConvFilename(Flags<NameOption> options, std::string text, std::string_view password,
                         CodePageConversions codePages) {
    const auto crypt = [&](CryptDirection direction) {
        const bool compact = options.Any(NameOption::CompactLanes);
        if (!password.empty())
            CryptFileName(direction, text, password,
                          compact ? NameLanes::Compact : NameLanes::Regular);
    };
    const auto convertCodePage = [&] {
        if (options.Has(NameOption::AnsiToOem)) codePages.ansiToOem(text);
        if (options.Has(NameOption::OemToAnsi)) codePages.oemToAnsi(text);
    };

    if (options.Has(NameOption::Encrypt)) {
        if (!options.Has(NameOption::NoEscapes)) text = Escape(text, options);
        if (options.Has(NameOption::Padded)) text.append(PaddingSize(text, password), ' ');
        crypt(CryptDirection::Encrypt);
        convertCodePage();
    } else {
        convertCodePage();
        crypt(CryptDirection::Decrypt);
        if (options.Has(NameOption::Padded)) text.erase(text.find_last_not_of(' ') + 1);
        if (!options.Has(NameOption::NoEscapes)) text = Unescape(text, options);
    }
    return text;
}
