#include "services/system/console.h"

#include <optional>
#include <string>

#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/status_cells.h"
#include "platform/handle.h"
#include "services/builtins.h"

namespace {

enum class KeyOption { Echo = 0x01, WaitForFirst = 0x02 };

class Console {
public:
    Console() : isOwnWindow_(!HasStandardOutput() && AllocConsole()) {
        if (!isOwnWindow_) return;
        windowInput_ = OpenDevice("CONIN$");
        windowOutput_ = OpenDevice("CONOUT$");
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Windows leaves the window's handles behind as the standard ones, dead.
    ~Console() {
        if (!isOwnWindow_) return;
        windowInput_.Reset();
        windowOutput_.Reset();
        FreeConsole();
        SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    }

    void Write(std::string_view text) const {
        const HANDLE output = isOwnWindow_ ? windowOutput_.Get() : GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD written;
        WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    // 0 if there is none, or for a key that stands for no character.
    char ReadKey(bool wait) const {
        const HANDLE input = isOwnWindow_ ? windowInput_.Get() : GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode;
        return GetConsoleMode(input, &mode) ? ReadKeyboard(input, wait) : ReadStream(input, wait);
    }

private:
    static bool HasStandardOutput() {
        return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
    }

    static FileHandle OpenDevice(const char* name) {
        return FileHandle(CreateFileA(name, GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
    }

    static bool IsModifier(WORD key) {
        return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL;
    }

    static char ReadKeyboard(HANDLE input, bool wait) {
        DWORD count = 0;
        INPUT_RECORD record;
        while ((wait || (GetNumberOfConsoleInputEvents(input, &count) && count > 0)) &&
               ReadConsoleInputA(input, &record, 1, &count)) {
            const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            if (record.EventType == KEY_EVENT && key.bKeyDown && !IsModifier(key.wVirtualKeyCode)) {
                return key.uChar.AsciiChar;
            }
        }
        return '\0';
    }

    static char ReadStream(HANDLE input, bool wait) {
        DWORD count = 0;
        const bool isPipe = PeekNamedPipe(input, nullptr, 0, nullptr, &count, nullptr);
        const bool isReady = isPipe ? count > 0 : GetFileType(input) == FILE_TYPE_DISK;
        char key = '\0';
        if (wait || isReady) ReadFile(input, &key, 1, &count, nullptr);
        return key;
    }

    const bool isOwnWindow_;
    FileHandle windowInput_;
    FileHandle windowOutput_;
};

std::optional<Console> g_Console;

std::string ConsoleReadKeys(size_t maximum, Flags<KeyOption> options) {
    std::string keys;
    while (g_Console && keys.size() < maximum) {
        const char key = g_Console->ReadKey(keys.empty() && options.Has(KeyOption::WaitForFirst));
        if (key == '\0') break;
        if (options.Has(KeyOption::Echo)) g_Console->Write({&key, 1});
        keys += key;
    }
    return keys;
}

// !ConIn[options]
Error ConIn(Invocation& invocation) {
    ResultCells& cells = invocation.Cells();
    cells.SetStrResult(
        ConsoleReadKeys(cells.strResult.size() - 1, invocation.Options<KeyOption>(0)));
    return invocation.ReturnText(cells.strResult.data());
}

constexpr SystemVariable kConsoleVariables[] = {
    {SysVar::ConIn, ConIn},
};

}  // namespace

void OpenConsole() {
    if (!g_Console) g_Console.emplace();
}

void CloseConsole() { g_Console.reset(); }

bool IsConsoleOpen() { return g_Console.has_value(); }

void ConsolePrint(std::string_view text) {
    OpenConsole();
    g_Console->Write(text);
}

void RegisterConsoleBuiltins() {
    RegisterSystemVariables(kConsoleVariables);
    g_Lifecycle.runEnded.Add(CloseConsole);
}
