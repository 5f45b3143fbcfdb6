#include "ide/framework/documents/recent_files.h"

#include <algorithm>

#include "ide/framework/command_ids.h"
#include "platform/text_case.h"

namespace {

constexpr char kSection[] = "Recent File List";
constexpr size_t kMaxShown = IDM_RECENT_LAST - IDM_RECENT_FIRST + 1;
constexpr size_t kMaxShownLength = 60;
constexpr size_t kLastWithKey = 9;

std::string KeyOf(size_t index) { return "File" + std::to_string(index + 1); }

std::string MenuText(size_t number, std::string_view path) {
    std::string text = (number <= kLastWithKey ? "&" : "") + std::to_string(number) + ' ';
    if (path.size() > kMaxShownLength) {
        text += "...";
        path = path.substr(path.size() - kMaxShownLength);
    }
    for (const char c : path) text.append(c == '&' ? 2 : 1, c);
    return text;
}

}  // namespace

void RecentFiles::Load(IniFile ini, size_t capacity) {
    ini_ = std::move(ini);
    capacity_ = capacity;
    paths_.clear();
    for (size_t i = 0; i < capacity; ++i) paths_.push_back(ini_->GetString(kSection, KeyOf(i)));
    std::erase(paths_, "");
}

void RecentFiles::Add(const std::string& path) {
    Forget(path);
    paths_.insert(paths_.begin(), path);
    paths_.resize(std::min(paths_.size(), capacity_));
    Store();
}

void RecentFiles::Remove(const std::string& path) {
    Forget(path);
    Store();
}

void RecentFiles::Forget(const std::string& path) {
    std::erase_if(paths_,
                  [&](const std::string& known) { return CompareNoCase(known, path) == 0; });
}

void RecentFiles::Store() const {
    if (!ini_) return;
    for (size_t i = 0; i < paths_.size(); ++i) ini_->WriteString(kSection, KeyOf(i), paths_[i]);
    for (size_t i = paths_.size(); i < capacity_; ++i) ini_->DeleteKey(kSection, KeyOf(i));
}

void RecentFiles::FillMenu(HMENU popup) const {
    const int count = GetMenuItemCount(popup);
    int first = 0;
    while (first < count && GetMenuItemID(popup, first) != IDM_RECENT_FIRST) ++first;
    if (first >= count) return;

    for (UINT id = IDM_RECENT_FIRST; id <= IDM_RECENT_LAST; ++id)
        DeleteMenu(popup, id, MF_BYCOMMAND);
    if (paths_.empty()) InsertMenuA(popup, first, MF_BYPOSITION, IDM_RECENT_FIRST, "Recent File");
    for (size_t i = 0; i < std::min(paths_.size(), kMaxShown); ++i) {
        InsertMenuA(popup, first + i, MF_BYPOSITION, IDM_RECENT_FIRST + i,
                    MenuText(i + 1, paths_[i]).c_str());
    }
}
