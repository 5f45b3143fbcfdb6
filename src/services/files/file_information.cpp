#include "services/files/file_information.h"

#include <cerrno>

#include "base/dates/time_text.h"
#include "interp/dispatch.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"
#include "services/builtins.h"
#include "services/files/io_status.h"

namespace {

enum class FileKind { None = 0, File = 1, Folder = 2, EmptyFile = 3, Device = 4 };

constexpr int kDetailCells = 5;

FileKind KindOf(const FoundFile& file) {
    if (file.IsFolder()) return FileKind::Folder;
    return file.size != 0 ? FileKind::File : FileKind::EmptyFile;
}

void PublishDetails(ResultCells& cells, FileKind kind, const FoundFile& file) {
    cells.MarkCellsUnsigned(kDetailCells);
    FillResultCells(cells, 0, kind, file.writeTime, file.size, file.size >> 32, file.attributes);
}

bool IsDevicePath(std::string_view path) {
    return path.starts_with(R"(\\?\)") || path.starts_with(R"(\\.\)");
}

bool CanBeOpened(const std::string& path, Flags<ExistOption> options, ResultCells* cells) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const FileHandle handle = OpenNamedFile(path, 0, kShareAll, OPEN_EXISTING);
    if (handle && cells && options.Has(ExistOption::Details)) {
        const auto file = DescribeOpenFile(handle.Get());
        const bool wasNotSearched = options.Any(ExistOption::OnlyOpen | ExistOption::NoSearch);
        PublishDetails(*cells, file && wasNotSearched ? KindOf(*file) : FileKind::Device,
                       file.value_or(FoundFile()));
    }
    return static_cast<bool>(handle);
}

std::optional<FoundFile> FindIfValid(const std::optional<std::string>& path) {
    return path ? FindFile(*path) : std::nullopt;
}

// A name that cannot be completed is one of a file that does not exist.
bool NamedFileExists(std::string_view name, Flags<ExistOption> options, ResultCells& cells) {
    return FileExist(CompletePath(name).value_or(""), options, &cells);
}

// ExistFile variable, file [, flags]
Error ExistFile(Invocation& invocation) {
    if (const auto options = invocation.Options<ExistOption>(2); !options.Empty()) {
        invocation.SetNumber(0, NamedFileExists(invocation.Text(1), options, invocation.Cells()));
        return Error::None;
    }
    const auto file = FindIfValid(CompletePath(invocation.Text(1)));
    if (!file) SetIoStatus(invocation.Cells(), SearchErrorNumber());
    invocation.SetNumber(0, static_cast<int>(file ? KindOf(*file) : FileKind::None));
    return Error::None;
}

// FileExist(file)
Error FileExist(Invocation& invocation) {
    return invocation.Return(
        NamedFileExists(invocation.Text(0), ExistOption::Details, invocation.Cells()));
}

// IsDirectory(path)
Error IsDirectory(Invocation& invocation) {
    const auto match = FindFile(invocation.Text(0));
    return invocation.Return(match ? match->IsFolder() : IsNamedFolder(invocation.Text(0)));
}

// FileSize(file)
Error FileSize(Invocation& invocation) {
    const auto [size, status] = ::FileSize(CompletePath(invocation.Text(0)), invocation.Cells());
    SetIoStatus(invocation.Cells(), status);
    return invocation.Return(static_cast<double>(size));
}

// GetDiskSpace free variable, total variable, root
Error GetDiskSpace(Invocation& invocation) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    ResultCells& cells = invocation.Cells();
    SetIoStatus(cells, OkIf(GetDiskFreeSpaceA(invocation.Text(2), &sectorsPerCluster,
                                              &bytesPerSector, &freeClusters, &clusters)));
    const DWORD bytesPerCluster = sectorsPerCluster * bytesPerSector;
    cells.MarkCellsUnsigned(kDetailCells);
    FillResultCells(cells, 0, bytesPerSector, sectorsPerCluster, clusters, freeClusters,
                    bytesPerCluster);
    invocation.SetNumber(0, static_cast<double>(freeClusters) * bytesPerCluster);
    invocation.SetNumber(1, static_cast<double>(clusters) * bytesPerCluster);
    return Error::None;
}

constexpr Builtin kFileInformationBuiltins[] = {
    {Command::ExistFile, ExistFile},       {Command::FileExist, FileExist},
    {Command::IsDirectory, IsDirectory},   {Command::FileSize, FileSize},
    {Command::GetDiskSpace, GetDiskSpace},
};

}  // namespace

bool FileExist(const std::string& path, Flags<ExistOption> options, ResultCells* cells) {
    using enum ExistOption;
    const auto file = options.Any(OnlyOpen | NoSearch) ? std::nullopt : FindFile(path);
    if (cells && options.Has(Details)) {
        PublishDetails(*cells, file ? KindOf(*file) : FileKind::None, file.value_or(FoundFile()));
    }
    if (file) return true;
    return (options.Any(TryOpen | OnlyOpen) || IsDevicePath(path)) &&
           CanBeOpened(path, options, cells);
}

SizeAnswer FileSize(const std::optional<std::string>& path, ResultCells& cells) {
    constexpr size_t kErrorCell = 6, kCalendarCells = 7;
    cells.results = {};
    cells.signedResults = 0;
    const auto file = FindIfValid(path);
    if (!file) {
        const int error = cells.results[kErrorCell] = SearchErrorNumber();
        if (error == ENOENT) return {0, SizeStatus::Missing};
        return {0, error == EINVAL ? SizeStatus::InvalidName : SizeStatus::OtherFailure};
    }
    FillResultCells(cells, 0, file->attributes, file->creationTime, file->accessTime,
                    file->writeTime, file->size, file->size >> 32);
    if (const tm* t = _localtime64(&file->writeTime)) {
        FillResultCells(cells, kCalendarCells, t->tm_sec, t->tm_min, t->tm_hour, t->tm_mday,
                        t->tm_mon + 1, t->tm_year + kBaseYear, t->tm_wday, t->tm_yday, t->tm_isdst);
    }
    return {file->size, SizeStatus::Found};
}

int SearchErrorNumber() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_NO_MORE_FILES: return ENOENT;
        case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
        default: return EINVAL;
    }
}

void RegisterFileInformationBuiltins() { RegisterBuiltins(kFileInformationBuiltins); }
