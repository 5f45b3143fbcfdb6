// The files opened or saved last, newest first. Each change goes to the ini file at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/config/ini_file.h"
#include "platform/win32.h"

class RecentFiles {
public:
    // Until this is called, nothing is remembered.
    void Load(IniFile ini, size_t capacity);

    const std::vector<std::string>& Paths() const { return paths_; }
    void Add(const std::string& path);
    void Remove(const std::string& path);

    // If the popup has the item IDM_RECENT_FIRST, lists there as many files as there are ids for.
    void FillMenu(HMENU popup) const;

private:
    void Forget(const std::string& path);
    void Store() const;

    std::optional<IniFile> ini_;
    size_t capacity_ = 0;
    std::vector<std::string> paths_;
};
