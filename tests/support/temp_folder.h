// A fresh folder for one test, removed with all that it holds when the test ends.
//
// It works through the standard library, so it does not depend on the file code under test.
#pragma once

#include "platform/win32.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

class TempFolder {
public:
    TempFolder() {
        const std::string stem = "quodra-" + std::to_string(GetCurrentProcessId()) + "-";
        int number = 0;
        do {
            folder_ = std::filesystem::temp_directory_path() / (stem + std::to_string(number++));
        } while (!std::filesystem::create_directory(folder_));
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The full path of a file in the folder; without a name, the folder with a '\' at its end.
    std::string Path(std::string_view name = {}) const { return (folder_ / name).string(); }

    // Creates or replaces a file, and the subfolders in its name. Answers its full path.
    std::string Write(std::string_view name, std::string_view content) const {
        std::filesystem::create_directories((folder_ / name).parent_path());
        std::ofstream(folder_ / name, std::ios::binary) << content;
        return Path(name);
    }

    // Empty for a missing file.
    std::string Read(std::string_view name) const {
        std::ifstream file(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    bool Has(std::string_view name) const { return std::filesystem::exists(folder_ / name); }

private:
    std::filesystem::path folder_;
};
