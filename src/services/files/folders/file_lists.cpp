// ListFiles: the contents of a folder or a tree, the volumes, or the shares of a server.

#include "algorithms/crc32.h"
#include "base/ascii.h"
#include "base/dates/time_text.h"
#include "base/numbers/number_text.h"
#include "interp/dispatch.h"
#include "interp/values/string_list.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"
#include "platform/wide_text.h"
#include "services/builtins.h"
#include "services/files/file_information.h"
#include "services/files/folders/network_shares.h"
#include "services/files/io_status.h"

namespace {

enum class ListOption : uint32_t {
    FoldersToo = 0x01,  // Marked by a backslash at their end.
    OnlyFolders = 0x02,
    Append = 0x04,
    TimeText = 0x10,
    Size = 0x20,
    WriteTime = 0x40,
    Attributes = 0x80,
    TimeAsNumber = 0x100,
    WideSearch = 0x200,
    AnsiSearch = 0x400,  // Together with WideSearch: forget earlier wide characters.
    Searchable = 0x1000,
    Levels = 0xF0000,
};
DECLARE_FLAGS(ListOption);

constexpr int kLevelsShift = 16;
constexpr auto kWithFolders = ListOption::FoldersToo | ListOption::OnlyFolders;

std::string LocalTimeText(int64_t seconds) {
    const tm* fields = _localtime64(&seconds);
    return fields ? FormatTime(*fields, TimeForm::German) : kNoTimeText;
}

// Each begins with a tab.
std::string Columns(const FoundFile& file, Flags<ListOption> options) {
    using enum ListOption;
    std::string text;
    if (options.Has(TimeText)) text += '\t' + LocalTimeText(file.writeTime);
    if (options.Has(Size)) text += '\t' + std::to_string(file.size);
    if (options.Has(WriteTime)) {
        text += options.Any(TimeText | TimeAsNumber)
                    ? Format("\t0x%llx", static_cast<unsigned long long>(file.writeTime))
                    : '\t' + LocalTimeText(file.writeTime);
    }
    if (options.Has(Attributes)) AppendFormat(text, "\t0x%x", file.attributes);
    return text;
}

// Adds to one list, and sets the status.
class Lister {
public:
    Lister(RunState& run, double list, Flags<ListOption> options)
        : run_(run), list_(list), options_(options) {}

    int Count() const { return count_; }

    Error List(std::string_view pattern) {
        SetIoStatus(run_.cells, IoStatus::Ok);
        if (pattern == R"(\\?\*)" || StartsWithNoCase(pattern, R"(\\?\Volume)")) {
            return ListVolumes();
        }
        if (pattern.starts_with(R"(\\*)")) return Error::None;
        if (const auto server = ServerOfPattern(pattern)) return ListShares(*server);
        return ListTree(pattern);
    }

private:
    Error Add(std::string_view line) {
        RETURN_IF_FAILED(run_.lists.AddItem(list_, line));
        ++count_;
        return Error::None;
    }

    std::string_view FolderMark() const { return options_.Has(ListOption::FoldersToo) ? "\\" : ""; }

    // The checksum lets a macro notice cheaply that a drive has come or gone.
    Error ListVolumes() {
        char name[MAX_PATH];
        const UniqueHandle<HANDLE, FindVolumeClose> search(FindFirstVolumeA(name, sizeof name));
        if (!search) return EndWithStatus(run_.cells, GetLastError());
        uint32_t checksum = 0;
        do {
            RETURN_IF_FAILED(Add(name));
            checksum = Crc32Update(checksum, AsBytes(name));
        } while (FindNextVolumeA(search.Get(), name, sizeof name));
        run_.cells.MarkCellsUnsigned(1);
        FillResultCells(run_.cells, 0, checksum);
        return Error::None;
    }

    Error ListShares(std::string_view server) {
        if (IsPlainServer(server) && !options_.Any(kWithFolders)) return Error::None;
        const auto names = ListNetworkShares(server, FolderMark());
        if (!names) return EndWithStatus(run_.cells, SearchErrorNumber());
        for (const std::string& name : *names) RETURN_IF_FAILED(Add(name));
        return Error::None;
    }

    Error ListTree(std::string_view pattern) {
        using enum ListOption;
        if (options_.Has(WideSearch | AnsiSearch)) g_Utf8Mode = false;
        isWide_ = options_.Has(WideSearch) || (g_Utf8Mode && !options_.Has(AnsiSearch));
        const size_t maskStart = pattern.find_last_of("\\/:|") + 1;
        top_ = pattern.substr(0, maskStart);
        mask_ = pattern.substr(maskStart);

        RETURN_IF_FAILED(ListFolder({}, (options_ & Levels).Bits() >> kLevelsShift));
        return count_ > 0 ? EndWithStatus(run_.cells, IoStatus::Ok) : Error::None;
    }

    // `folder` is relative to the top, and ends in a backslash unless it is empty.
    Error ListFolder(const std::string& folder, int levels) {
        const auto pattern = CompletePath(top_ + folder + mask_);
        if (!pattern) return EndWithStatus(run_.cells, SearchErrorNumber());
        FileSearch search(*pattern, isWide_);
        auto entry = search.Next();
        if (!entry) return EndWithStatus(run_.cells, SearchErrorNumber());

        for (; entry; entry = search.Next()) {
            if (entry->IsDotEntry()) continue;
            RETURN_IF_FAILED(AddEntry(folder + entry->name, *entry));
            if (entry->IsFolder() && levels > 1) {
                RETURN_IF_FAILED(ListFolder(folder + entry->name + '\\', levels - 1));
            }
        }
        return Error::None;
    }

    Error AddEntry(std::string name, const FoundFile& entry) {
        const bool isWanted =
            entry.IsFolder() ? options_.Any(kWithFolders) : !options_.Has(ListOption::OnlyFolders);
        if (!isWanted) return Error::None;
        if (entry.IsFolder()) name += FolderMark();
        return Add(name + Columns(entry, options_));
    }

    RunState& run_;
    const double list_;
    const Flags<ListOption> options_;
    int count_ = 0;
    std::string top_;
    std::string mask_;
    bool isWide_ = false;
};

// ListFiles list variable, count variable, pattern [, flags]
Error ListFiles(Invocation& invocation) {
    // Names in a folder tend to begin alike, which the usual hash of two letters cannot tell apart.
    constexpr int32_t kHashWholeNames = 0x11;
    const std::string pattern = invocation.Text(2);
    const auto options = invocation.Options<ListOption>(3);
    double list = invocation.Number(0);
    if (!options.Has(ListOption::Append) || !invocation.Lists().Table(list)) {
        RETURN_IF_FAILED(invocation.Lists().Init(
            list, options.Has(ListOption::Searchable) ? 0 : kHashWholeNames));
        invocation.SetNumber(0, list);
    }
    Lister lister(*invocation.context.run, list, options);
    RETURN_IF_FAILED(lister.List(pattern));
    invocation.SetNumber(1, lister.Count());
    return Error::None;
}

constexpr Builtin kFileListBuiltins[] = {
    {Command::ListFiles, ListFiles},
};

}  // namespace

void RegisterFileListBuiltins() { RegisterBuiltins(kFileListBuiltins); }
