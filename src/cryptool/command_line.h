// What the command line of CryptZQ3 asks for.
//
// Everything that can be wrong with it alone is found here, before a password is asked for or a
// file is touched.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "algorithms/crypto/files/block_file.h"
#include "algorithms/crypto/secrets.h"

constexpr size_t kMaxPasswordLength = 1024;
constexpr size_t kMaxNameLength = 1023;

enum class NameAction : uint8_t {
    Encrypt = 0x01,
    Decrypt = 0x02,    // After encrypting, if both are set.
    Transform = 0x04,  // Any -fn switch. Without a direction of its own it follows the command.
    Rename = 0x08,
    OnInput = 0x10,  // Instead of the output name.
};
DECLARE_FLAGS(NameAction);

enum class Task { ProcessFiles, ShowHelp, ShowVersion, SelfTest };

struct CommandLine {
    Task task = Task::ProcessFiles;
    std::optional<CryptDirection> direction;  // None: names only.
    Flags<FileCrypt> fileFlags = FileCrypt::StoreNumbers;
    int32_t blockNumber = 0;  // For the self-test too.
    std::string password;     // Empty: to be asked for.
    std::string output;
    std::vector<std::string> files;

    Flags<NameAction> nameActions;
    std::optional<std::string> namePassword;
    std::string prefix;  // These two mark a name as encrypted.
    std::string suffix;
};

// Nothing if the command line is wrong, which has then been explained.
std::optional<CommandLine> ReadCommandLine(std::span<char* const> words);

// Says so if the name is too long.
bool CheckNameLength(const std::string& name);
