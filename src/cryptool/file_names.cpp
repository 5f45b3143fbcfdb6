#include "cryptool/file_names.h"

#include "algorithms/crypto/files/name_cipher.h"
#include "base/ascii.h"

namespace {

Flags<NameAction> ActionsWithDirection(const CommandLine& line) {
    const bool ownDirection = line.nameActions.Any(NameAction::Encrypt | NameAction::Decrypt);
    if (ownDirection || !line.direction) return line.nameActions;
    return line.nameActions |
           (line.direction == CryptDirection::Encrypt ? NameAction::Encrypt : NameAction::Decrypt);
}

// A user may leave the marks out when typing a name. The file on the disk has them all the same.
void RemoveMarks(const CommandLine& line, std::string& name, std::string& input) {
    if (StartsWithNoCase(name, line.prefix)) {
        name.erase(0, line.prefix.size());
    } else {
        input.insert(NamePartStart(input), line.prefix);
    }
    if (EndsWithNoCase(name, line.suffix)) {
        name.resize(name.size() - line.suffix.size());
    } else {
        input += line.suffix;
    }
}

}  // namespace

FileNames PlanFileNames(const CommandLine& line, const std::string& argument) {
    FileNames names = {argument, line.output.empty() ? argument : line.output};
    const Flags<NameAction> actions = ActionsWithDirection(line);
    if (!actions.Has(NameAction::Transform)) return names;

    const std::string& password = line.namePassword ? *line.namePassword : line.password;
    std::string& path = actions.Has(NameAction::OnInput) ? names.input : names.output;
    std::string& name = names.transformed = path.substr(NamePartStart(path));
    if (actions.Has(NameAction::Encrypt)) {
        CryptFileName(CryptDirection::Encrypt, name, password);
        name = line.prefix + name + line.suffix;
    }
    if (actions.Has(NameAction::Decrypt)) {
        RemoveMarks(line, name, names.input);
        CryptFileName(CryptDirection::Decrypt, name, password);
    }
    path.replace(NamePartStart(path), path.npos, name);
    return names;
}
