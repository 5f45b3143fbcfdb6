// Runs one of our programs as a script would, and collects what it answers.
#pragma once

#include "platform/handle.h"
#include "support/temp_folder.h"

struct ProgramResult {
    int exitCode = -1;  // Also if the program did not start, or did not end in time.
    std::string output;
    std::string errors;
};

// Sends the program's output to two files in a folder of this call's own and reads them after it
// has ended, so a long output cannot fill a pipe and block it. The caller keeps `input`.
inline ProgramResult RunProgram(const std::string& program, const std::string& arguments,
                                const std::string& folder, HANDLE input) {
    constexpr DWORD kTimeLimit = 60'000;
    // Declared before the file handles, so they are closed before the folder is removed; Windows
    // would not delete these files while they are open.
    const TempFolder streams;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const auto create = [&](const char* name) {
        return FileHandle(CreateFileA(streams.Path(name).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                                      0, nullptr));
    };
    const FileHandle output = create("output"), errors = create("errors");
    // CreateProcess passes on just the handles marked as inheritable. The output files are created
    // that way; the caller's input need not be, and it stays marked afterwards.
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    STARTUPINFOA startup = {.cb = sizeof startup,
                            .dwFlags = STARTF_USESTDHANDLES,
                            .hStdInput = input,
                            .hStdOutput = output.Get(),
                            .hStdError = errors.Get()};
    PROCESS_INFORMATION started;
    std::string line = '"' + program + "\" " + arguments;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                        &startup, &started))
        return {};

    const KernelHandle process(started.hProcess), thread(started.hThread);
    // As a DWORD this is 0xFFFFFFFF, and the cast at the end makes it -1 again. A program that
    // outlasts the 60 seconds is ended with it.
    DWORD exitCode = -1;
    if (WaitForSingleObject(process.Get(), kTimeLimit) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.Get(), &exitCode);
    } else {
        TerminateProcess(process.Get(), exitCode);
    }
    return {static_cast<int>(exitCode), streams.Read("output"), streams.Read("errors")};
}

// With a text as all of the program's input.
inline ProgramResult RunProgram(const std::string& program, const std::string& arguments,
                                const std::string& folder, std::string_view input = {}) {
    const TempFolder streams;
    const FileHandle file(CreateFileA(streams.Write("input", input).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return RunProgram(program, arguments, folder, file.Get());
}
