// A program for tests to start. It tells how it was started, and then stays as long as it is asked.
//
//     waiting_program <exit code> [<name of an event to wait for>]
//
// It writes its show state to the file "shown" in its working folder.

#include <fstream>
#include <string>

#include "platform/handle.h"

int main(int argc, char** argv) {
    constexpr DWORD kPatienceMs = 60'000;
    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    std::ofstream("shown") << startup.wShowWindow;
    if (argc > 2) {
        const KernelHandle event(OpenEventA(SYNCHRONIZE, FALSE, argv[2]));
        WaitForSingleObject(event.Get(), kPatienceMs);
    }
    return argc > 1 ? std::stoi(argv[1]) : 0;
}
