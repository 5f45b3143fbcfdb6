#include "cryptool/password_prompt.h"

#include <utility>

#include "base/scoped.h"
#include "cryptool/command_line.h"
#include "cryptool/messages.h"
#include "platform/win32.h"

namespace {

constexpr char kCtrlC = 3;

// While it lives, the console neither echoes keys nor acts on them.
class KeyReader {
public:
    KeyReader() : console_(GetConsoleMode(input_, &consoleMode_)) {
        if (console_) SetConsoleMode(input_, 0);
    }
    KeyReader(const KeyReader&) = delete;
    ~KeyReader() {
        if (console_) SetConsoleMode(input_, consoleMode_);
    }

    // Any line end arrives as one CR. Nothing at the end of the input.
    std::optional<char> Next() {
        const bool behindReturn = last_ == '\r';
        last_ = Read();
        if (last_ != '\n') return last_;
        return behindReturn ? Next() : '\r';
    }

private:
    // A console has a code page of its own, but a password must not depend on how it was entered.
    std::optional<char> Read() const {
        char key;
        DWORD count = 0;
        if (!console_) {
            ReadFile(input_, &key, 1, &count, nullptr);
        } else if (wchar_t wide; ReadConsoleW(input_, &wide, 1, &count, nullptr) && count == 1) {
            if (WideCharToMultiByte(CP_ACP, 0, &wide, 1, &key, 1, nullptr, nullptr) != 1) key = '?';
        }
        return count == 1 ? std::optional(key) : std::nullopt;
    }

    HANDLE input_ = GetStdHandle(STD_INPUT_HANDLE);
    DWORD consoleMode_ = 0;
    bool console_;
    std::optional<char> last_;
};

bool ReadEntry(KeyReader& keys, const char* prompt, std::string& entry) {
    std::fputs(prompt, stdout);
    std::fflush(stdout);
    entry.reserve(kMaxPasswordLength + 1);  // Growing would leave copies that nobody wipes.
    std::optional<char> key;
    while ((key = keys.Next()) && key != '\r' && key != kCtrlC) {
        if (entry.size() <= kMaxPasswordLength) entry += *key;
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);

    if (key != '\r') return Fail("Error in read_password: user aborted.\n");
    return entry.size() <= kMaxPasswordLength ||
           Fail("Error in read_password: password too long.\n");
}

bool ReadPassword(bool twice, std::string& password, std::string& repeated) {
    KeyReader keys;
    if (!ReadEntry(keys, "Enter password: ", password)) return false;
    if (twice && !ReadEntry(keys, "Re-Enter password: ", repeated)) return false;
    if (twice && repeated != password) return Fail("Error: Passwords don't match.\n");
    return !password.empty() || Fail("Error: No password supplied.\n");
}

}  // namespace

std::optional<std::string> AskForPassword(bool twice) {
    std::string password, repeated;
    const ScopeExit wipe([&] {
        WipeBytes(AsWritableBytes(password));
        WipeBytes(AsWritableBytes(repeated));
    });
    if (!ReadPassword(twice, password, repeated)) return std::nullopt;
    return std::exchange(password, {});
}
