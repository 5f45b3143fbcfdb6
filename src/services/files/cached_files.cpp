#include "services/files/cached_files.h"

#include <algorithm>
#include <atomic>

#include "base/ascii.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"

namespace {

bool IsSamePath(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c == '/' ? '\\' : ToLower(c); };
    return a == b || std::ranges::equal(a, b, {}, fold, fold);
}

// Only an existing file has anything to lose, and the room that it takes now counts as free.
bool WouldBeLostToFullDisk(const std::string& path, uint64_t newLength) {
    ULARGE_INTEGER free;
    const std::wstring folder = ToWideName(SplitPath(path).folder);
    if (!GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr)) return false;
    if (newLength <= free.QuadPart) return false;
    const auto old = FindFile(path);
    return old && old->size > 0 && newLength > old->size + free.QuadPart;
}

// The end of a file is a status of its own, which an earlier failure must not seem to explain.
File* WithoutOldError(File* file) {
    if (file) SetLastError(NO_ERROR);
    return file;
}

// `\\.\PhysicalDrive0`, `\\.\C:`, `\\?\Volume{...}`: a disk or another device, not a file on one.
bool NamesDevice(std::string_view path) {
    constexpr std::string_view kDevicePrefix = R"(\\.\)", kLongPathPrefix = R"(\\?\)";
    if (path.starts_with(kDevicePrefix)) return true;
    if (!path.starts_with(kLongPathPrefix)) return false;
    const std::string_view rest = path.substr(kLongPathPrefix.size());
    const bool isOnDrive = rest.size() >= 3 && rest[1] == ':' && IsSeparator(rest[2]);
    return !isOnDrive && !StartsWithNoCase(rest, R"(UNC\)");
}

// The thread that holds the cached files, and how often it has taken them.
std::atomic<DWORD> g_FilesHolder = 0;
int g_FilesHeld = 0;

bool TakeFiles(DWORD thread) {
    DWORD none = 0;
    return g_FilesHolder.compare_exchange_weak(none, thread, std::memory_order_acquire);
}

}  // namespace

void ReleaseCachedFilesOf(uint32_t thread) {
    if (g_FilesHolder.load(std::memory_order_acquire) != thread) return;
    g_FilesHeld = 0;
    g_FilesHolder.store(0, std::memory_order_release);
}

CachedFilesLock::CachedFilesLock() {
    constexpr int kQuickTries = 64;
    const DWORD self = GetCurrentThreadId();
    if (g_FilesHolder.load(std::memory_order_relaxed) != self) {
        for (int tries = 0; !TakeFiles(self); ++tries) Sleep(tries < kQuickTries ? 0 : 1);
    }
    ++g_FilesHeld;
}

CachedFilesLock::~CachedFilesLock() {
    if (--g_FilesHeld == 0) g_FilesHolder.store(0, std::memory_order_release);
}

bool ReadAhead::Extend(File& file, size_t count) {
    constexpr size_t kReadAheadSize = 64 * 1024;
    if (Unread().empty()) {
        bytes_.clear();
        used_ = 0;
        start_ = file.Position();
    } else if (used_ >= bytes_.size() / 2) {
        bytes_.erase(0, used_);
        start_ += used_;
        used_ = 0;
    }
    const size_t old = bytes_.size();
    bytes_.resize(old + std::max(count, kReadAheadSize));
    const auto read = file.ReadAvailable(AsWritableBytes(bytes_).subspan(old));
    bytes_.resize(old + read.value_or(0));
    return bytes_.size() > old;
}

void ReadAhead::GiveBack(File& file) {
    if (!Unread().empty()) static_cast<void>(file.Seek(start_ + used_));
    Forget();
}

void ReadAhead::Forget() {
    bytes_.clear();
    used_ = 0;
}

File* CachedFile::Find(std::string_view path) {
    if (!file_.Handle() || !IsSamePath(path, path_)) return nullptr;
    GiveBackReadAhead();
    return &file_;
}

File* CachedFile::FindReadingAheadByName(std::string_view name, ReadAhead*& ahead) {
    const bool isNoted = file_.Handle() && !name.empty() && name == name_;
    return isNoted ? WithReadAhead(ahead) : nullptr;
}

File* CachedFile::FindReadingAhead(std::string_view path, ReadAhead*& ahead) {
    return file_.Handle() && IsSamePath(path, path_) ? WithReadAhead(ahead) : nullptr;
}

File* CachedFile::WithReadAhead(ReadAhead*& ahead) {
    ahead = canReadAhead_ ? &ahead_ : nullptr;
    return &file_;
}

void CachedFile::GiveBackReadAhead() {
    if (file_.Handle()) ahead_.GiveBack(file_);
}

void CachedFile::Close() {
    name_.clear();
    ahead_.Forget();
    file_.Close();
}

void CachedFile::CloseIfHolding(std::string_view path) {
    if (Find(path)) Close();
}

File* CachedFile::Reopen(const std::string& path, File::Access access, File::Share share,
                         File::Creation creation, DWORD attributes) {
    CloseHandlesOfFile(path);
    ahead_.Forget();
    name_.clear();
    path_ = path;
    if (!file_.Open(path, access, share, creation, WithDefaultAttribute(attributes)))
        return nullptr;
    // A disk opened as a device is read in whole sectors, and a pipe cannot go back.
    canReadAhead_ = GetFileType(file_.Handle()) == FILE_TYPE_DISK && !NamesDevice(path);
    return &file_;
}

File* OpenReadHandle(const std::string& path, File::Share share) {
    if (File* file = g_ReadHandle.Find(path)) return file;
    return g_ReadHandle.Reopen(path, File::Access::Read, share, File::Creation::MustExist, 0);
}

File* OpenWriteHandle(const std::string& path, const WriteOpening& opening) {
    const bool truncates = opening.start == WriteStart::Truncate;
    if (File* file = g_WriteHandle.Find(path); file && !truncates) return file;
    if (truncates && WouldBeLostToFullDisk(path, opening.length)) {
        SetLastError(ERROR_DISK_FULL);
        return nullptr;
    }

    const auto creation =
        truncates ? File::Creation::CreateOrTruncate : File::Creation::CreateOrKeep;
    File* file = g_WriteHandle.Reopen(path, File::Access::Write, opening.share, creation,
                                      opening.attributes);
    // A device has no end to go to, and is written all the same.
    if (file && opening.start == WriteStart::AtEnd) {
        SetFilePointerEx(file->Handle(), {}, nullptr, FILE_END);
    }
    return file;
}

File* OpenForReading(std::string_view name) {
    const auto path = CompletePath(name);
    return path ? WithoutOldError(OpenReadHandle(*path)) : nullptr;
}

File* OpenForReadingAhead(std::string_view name, ReadAhead*& ahead) {
    ahead = nullptr;
    // A loop that reads a file line by line names it alike each time.
    if (File* file = g_ReadHandle.FindReadingAheadByName(name, ahead)) return WithoutOldError(file);
    const auto path = CompletePath(name);
    if (!path) return nullptr;
    if (File* file = g_ReadHandle.FindReadingAhead(*path, ahead)) {
        g_ReadHandle.NoteName(name);
        return WithoutOldError(file);
    }
    File* file = WithoutOldError(OpenReadHandle(*path));
    if (file && g_ReadHandle.FindReadingAhead(*path, ahead)) g_ReadHandle.NoteName(name);
    return file;
}

File* OpenForWriting(std::string_view name, const WriteOpening& opening) {
    const auto path = CompletePath(name);
    return path ? OpenWriteHandle(*path, opening) : nullptr;
}

void CloseHandlesOfFile(std::string_view path) {
    const CachedFilesLock lock;
    g_ReadHandle.CloseIfHolding(path);
    g_WriteHandle.CloseIfHolding(path);
}

void GiveBackReadAhead() {
    const CachedFilesLock lock;
    g_ReadHandle.GiveBackReadAhead();
}

void CloseCachedFiles() {
    const CachedFilesLock lock;
    g_ReadHandle.Close();
    g_WriteHandle.Close();
}

DWORD WithDefaultAttribute(DWORD attributes) {
    return attributes & kAttributeBits ? attributes : attributes | FILE_ATTRIBUTE_NORMAL;
}
