#include "cryptool/command_line.h"

#include <algorithm>
#include <cstdlib>

#include "cryptool/messages.h"
#include "cryptool/option_scanner.h"

namespace {

constexpr std::string_view kOptionLetters = "vh?dekrt.p:o:f:b:";
constexpr size_t kMaxMarkLength = 15;

int64_t DecimalValue(std::string_view text) {
    return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

// The value of a switch such as -fnp=secret.
std::string_view ValueBehind(std::string_view name, std::string_view argument) {
    return argument.substr(
        std::min(argument.find_first_not_of("=:", name.size()), argument.size()));
}

// The number of -f holds the upper bytes of the file flags. Three of its bits also keep their own
// place, and one starts the flags afresh.
void AddFileFlags(Flags<FileCrypt>& flags, int64_t number) {
    constexpr int64_t kStartAfresh = 0x100, kShiftedBits = 0xF0FF, kUnshiftedBits = 0xE0;
    if (number & kStartAfresh) flags = {};
    flags.Set(Flags<FileCrypt>::FromBits((number & kShiftedBits) << 8 | (number & kUnshiftedBits)));
    flags.Clear(FileCrypt::CipherMode);  // This program knows only the default mode.
}

void ApplyNameSwitch(CommandLine& line, std::string_view argument) {
    using enum NameAction;
    line.nameActions.Set(Transform);
    if (argument.starts_with("ne")) line.nameActions.Set(Encrypt);
    if (argument.starts_with("nd")) line.nameActions.Set(Decrypt);
    if (argument.starts_with("ni")) line.nameActions.Set(Encrypt | OnInput);
    if (argument.starts_with("nt")) line.nameActions = Transform | Encrypt | Decrypt;
    if (argument.starts_with("np")) line.namePassword = ValueBehind("np", argument);
}

void ApplyFSwitch(CommandLine& line, std::string_view argument) {
    if (argument.starts_with('n')) {
        ApplyNameSwitch(line, argument);
    } else if (argument.starts_with('r')) {
        line.nameActions.Set(NameAction::Rename);
    } else if (argument.starts_with("ep")) {
        line.prefix = ValueBehind("ep", argument).substr(0, kMaxMarkLength);
    } else if (argument.starts_with("es")) {
        line.suffix = ValueBehind("es", argument).substr(0, kMaxMarkLength);
    } else {
        AddFileFlags(line.fileFlags, DecimalValue(argument));
    }
}

bool SetDirection(CommandLine& line, CryptDirection direction) {
    if (line.direction) return Fail("Error: only specify one of -d or -e\n");
    line.direction = direction;
    return true;
}

bool SetBlockNumber(CommandLine& line, int64_t number) {
    if (number < BlockNumbering::kLowestNumber || number > INT32_MAX)
        return Fail("Error: Block number out of range.\n");
    line.blockNumber = number;
    return true;
}

bool ApplyOption(CommandLine& line, Option option) {
    switch (option.letter) {
        case Option::kFaulty: PrintUsage(); return false;
        case '?':
        case 'h': line.task = Task::ShowHelp; break;
        case 'v': line.task = Task::ShowVersion; break;
        case 't':
            line.task = Task::SelfTest;
            line.blockNumber = DecimalValue(option.argument);
            break;
        case 'd': return SetDirection(line, CryptDirection::Decrypt);
        case 'e': return SetDirection(line, CryptDirection::Encrypt);
        case 'b': return SetBlockNumber(line, DecimalValue(option.argument));
        case 'p': line.password = option.argument; break;
        case 'o': line.output = option.argument; break;
        case 'k': line.fileFlags.Set(FileCrypt::KeepSize); break;
        case 'r': line.fileFlags.Set(FileCrypt::RandomNumbers | FileCrypt::AddBlock); break;
        case 'f': ApplyFSwitch(line, option.argument); break;
        default: std::fprintf(stderr, "Error: Unknown option '%c'\n", option.letter);
    }
    return true;
}

bool FailWithUsage(const char* message) {
    Fail(message);
    PrintUsage();
    return false;
}

bool IsComplete(const CommandLine& line) {
    if (line.files.empty()) return FailWithUsage("Error: No file argument specified\n");
    if (!line.direction && !line.nameActions.Has(NameAction::Transform)) {
        return FailWithUsage("Error: -e or -d not specified\n");
    }
    if (line.password.size() > kMaxPasswordLength) return Fail("Error: Password too long.\n");
    if (!line.output.empty() && line.files.size() > 1) {
        return Fail(
            "Error: A single output file may not be specified with multiple input files.\n");
    }
    return CheckNameLength(line.output) && std::ranges::all_of(line.files, CheckNameLength);
}

}  // namespace

bool CheckNameLength(const std::string& name) {
    return name.size() <= kMaxNameLength || Fail("Error: File name too long: " + name + '\n');
}

std::optional<CommandLine> ReadCommandLine(std::span<char* const> words) {
    CommandLine line;
    OptionScanner scanner(words, kOptionLetters);
    while (const std::optional<Option> option = scanner.Next()) {
        if (!ApplyOption(line, *option)) return std::nullopt;
        if (line.task != Task::ProcessFiles) return line;
    }
    line.files.assign(scanner.Rest().begin(), scanner.Rest().end());
    line.fileFlags.Set(FileCrypt::Encrypt, line.direction == CryptDirection::Encrypt);
    return IsComplete(line) ? std::optional(std::move(line)) : std::nullopt;
}
