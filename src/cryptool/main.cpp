// CryptZQ3: encrypts and decrypts files and their names from the command line.

#include <cstdlib>

#include "base/ascii.h"
#include "base/scoped.h"
#include "cryptool/command_line.h"
#include "cryptool/file_names.h"
#include "cryptool/messages.h"
#include "cryptool/password_prompt.h"
#include "cryptool/self_test.h"
#include "platform/files/encrypted_files.h"
#include "platform/files/file_system.h"
#include "platform/system/system_message.h"

// The runtime must not expand wildcards: "*" and "?" may be part of a password.
int _dowildcard = 0;

namespace {

// Block numbers can come from a file's name, which must not depend on how it was typed.
std::string AbsolutePath(const std::string& path) {
    std::string absolute(GetFullPathNameA(path.c_str(), 0, nullptr, nullptr), '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), absolute.size(), absolute.data(), nullptr);
    return length > 0 && length < absolute.size() ? absolute.substr(0, length) : path;
}

// What Windows says of the error, which ends the line. A wrong password or a damaged file has none.
std::string Reason(uint32_t windowsError) {
    if (windowsError == 0) return "\n";
    std::string text = SystemMessage(windowsError, MessageLanguage::User);
    while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
    return (text.empty() ? "error " + std::to_string(windowsError) : text) + '\n';
}

bool CryptFile(const CommandLine& line, const FileNames& names) {
    const FileCryptOutcome outcome =
        FileCrypt7056Bit(line.fileFlags, AbsolutePath(names.input), AbsolutePath(names.output),
                         line.password, BlockNumbering::FromNumber(line.blockNumber));
    const std::string reason = Reason(outcome.windowsError);
    switch (outcome.status) {
        case FileCryptStatus::Ok: return true;
        case FileCryptStatus::InputNotOpened:
            return Fail("Error opening input file " + names.input + " : " + reason);
        case FileCryptStatus::OutputNotOpened:
            return Fail("Error opening output file " + names.output + " : " + reason);
        default: return Fail("Error while writing file " + names.output + " : " + reason);
    }
}

bool RenameFile(const FileNames& names) {
    return MoveNamedFile(names.input, names.output) ||
           Fail("Error renaming file " + names.input + " : " + Reason(GetLastError()));
}

bool ProcessFiles(const CommandLine& line) {
    std::vector<FileNames> plan;
    for (const std::string& file : line.files) {
        const FileNames& names = plan.emplace_back(PlanFileNames(line, file));
        if (!CheckNameLength(names.input) || !CheckNameLength(names.output)) return false;
    }

    for (const FileNames& names : plan) {
        if (line.nameActions.Has(NameAction::Transform)) {
            std::printf("%s%s", names.transformed.c_str(), &names == &plan.back() ? "" : " ");
        }
        // A run on names alone ends with the first.
        if (!line.direction) return !line.nameActions.Has(NameAction::Rename) || RenameFile(names);
        if (!CryptFile(line, names)) return false;
    }
    return true;
}

bool ProcessFilesWithPassword(CommandLine& line) {
    const ScopeExit wipe([&] {
        WipeBytes(AsWritableBytes(line.password));
        ForgetBlockPassword();
    });
    if (line.password.empty()) {
        line.password = AskForPassword(line.direction == CryptDirection::Encrypt).value_or("");
    }
    return !line.password.empty() && ProcessFiles(line);
}

bool Run(CommandLine& line) {
    switch (line.task) {
        case Task::ProcessFiles: return ProcessFilesWithPassword(line);
        case Task::ShowHelp: PrintUsage(); break;
        case Task::ShowVersion: PrintVersion(); break;
        case Task::SelfTest: RunSelfTest(line.blockNumber); break;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramPath(argv[0]);
    std::optional<CommandLine> line = ReadCommandLine({argv, argv + argc});
    return line && Run(*line) ? EXIT_SUCCESS : EXIT_FAILURE;
}
