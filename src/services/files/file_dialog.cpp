/*
 * Shows the Windows dialogs for choosing files or folders and turns the answer into paths.
 * FileDialog splits the request's path into a Suggestion, lets Filters pick the filter text and
 * the starting filter, and hands both to RunDialog, which works out the flags and buffers. A
 * single answer to a request for a folder then goes through FolderMeant, which may offer to create
 * a missing path. Filters keeps the last index per slot in static memory, so Remember has to
 * follow RunDialog if the next dialog is to start where this one ended. An empty list means that
 * nothing was chosen.
 */
#include "services/files/file_dialog.h"

#include <algorithm>

#include "algorithms/crc32.h"
#include "base/ascii.h"
#include "interp/host.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/native/late_imports.h"
#include "platform/wide_text.h"
#include "services/files/file_information.h"
#include "services/files/folders/folders.h"
#include "services/files/io_status.h"

namespace {

constexpr DWORD kWindowsFlags = 0xFFFFFF;
constexpr DWORD kWholePathAsName = 1u << 28, kAddsToDefaults = 1u << 30,
                kInvertsDefaults = 1u << 31;

// What stands in the name field when a folder is chosen, since the dialog insists on a name.
constexpr char kFolderPlaceholder = '-';

// Any other flags of the macro replace the defaults entirely, unless bit 30 or 31 is set.
bool UsesDefaults(DWORD flags) {
    return flags == 0 || (flags & (kAddsToDefaults | kInvertsDefaults));
}

bool IsFolderChoice(FileChoice choice) {
    // Relies on the order of the enumerators: whatever stands from FolderBySave to NewFolder
    // counts as a folder.
    return choice >= FileChoice::FolderBySave && choice <= FileChoice::NewFolder;
}

// With flags of the macro's own, a single answer to OpenSeveral counts as a folder as well.
bool YieldsFolder(const FileRequest& request) {
    return IsFolderChoice(request.choice) ||
           (request.choice == FileChoice::OpenSeveral && !UsesDefaults(request.dialogFlags));
}

DWORD DefaultFlags(FileChoice choice) {
    constexpr DWORD kAlways = OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    constexpr DWORD kExisting = kAlways | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    switch (choice) {
        case FileChoice::Save: return kAlways | OFN_OVERWRITEPROMPT;
        case FileChoice::Open: return kExisting;
        case FileChoice::OpenSeveral: return kExisting | OFN_EXPLORER | OFN_ALLOWMULTISELECT;
        // OFN_FILEMUSTEXIST is left out here, as the name in the field may be the folder
        // placeholder, which needn't exist as a file.
        case FileChoice::OpenAnyName:
        case FileChoice::FolderByOpen: return kAlways | OFN_NOTESTFILECREATE | OFN_PATHMUSTEXIST;
        // Without OFN_PATHMUSTEXIST a path that doesn't exist yet gets through, so that
        // FolderMeant can offer to create it.
        default: return kAlways | OFN_NOTESTFILECREATE;
    }
}

DWORD WindowsFlags(const FileRequest& request) {
    DWORD flags = request.dialogFlags;
    if (UsesDefaults(flags)) {
        const DWORD defaults = DefaultFlags(request.choice);
        // For Save, bit 31 together with OFN_OVERWRITEPROMPT turns that prompt off and leaves the
        // other defaults on.
        flags = flags & kInvertsDefaults ? flags ^ defaults : flags | defaults;
    }
    if (request.hooked) flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
    if (!request.takesSeveral || IsFolderChoice(request.choice)) flags &= ~OFN_ALLOWMULTISELECT;

    // The older dialog separates several names by blanks, which names can hold themselves.
    if (flags & OFN_ALLOWMULTISELECT) flags |= OFN_EXPLORER;
    // The bits from 24 up steer this code and not Windows. They are cut off last, after the tests
    // that need them.
    return flags & kWindowsFlags;
}

// The filters of one dialog, and which of them it starts on.
class Filters {
public:
    // The key ties a remembered index to its filters: it is the first filter's number if one was
    // given, and else a checksum of the text. With a first filter and slot 0 nothing is
    // remembered. A slot number beyond the array makes at() throw.
    Filters(const FileRequest& request, const std::string& extension)
        : isBuilt_(request.filter.empty() && IsWorthAFilter(extension)),
          text_(request.filter.empty() ? DefaultText(extension) : request.filter),
          first_(request.firstFilter),
          key_(first_ != 0 ? first_ : Crc32String(text_)),
          slot_(first_ != 0 && request.filterSlot == 0 ? nullptr : &slots_.at(request.filterSlot)) {
    }

    const std::string& Text() const { return text_; }

    DWORD First() const {
        constexpr DWORD kBuiltFilters = 2;
        if (!slot_ || slot_->index == 0) return first_;
        // Built filters come as a pair, the extension's own and all files, so an index of 1 or 2
        // carries over to another extension: after "All Files" was chosen for *.txt, a request for
        // *.doc starts there too.
        const bool fits = slot_->key == key_ || (isBuilt_ && slot_->index <= kBuiltFilters);
        return fits ? slot_->index : first_;
    }

    void Remember(DWORD index) {
        if (slot_) *slot_ = {index, key_};
    }

private:
    struct Slot {
        DWORD index;
        uint32_t key;
    };

    static bool IsWorthAFilter(const std::string& extension) {
        constexpr size_t kMaxLength = 10;
        return !extension.empty() && extension.size() <= kMaxLength && extension != "*";
    }

    static std::string DefaultText(const std::string& extension) {
        const std::string all = "All Files (*.*)|*.*|";
        if (!IsWorthAFilter(extension)) return all;
        // "txt" gives "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*|".
        const std::string pattern = "*." + extension;
        return ToUpper(extension[0]) + extension.substr(1) + " Files (" + pattern + ")|" + pattern +
               '|' + all;
    }

    static inline std::array<Slot, kFilterSlots> slots_{};

    // Members are initialised in this order, and key_ is worked out from text_ and first_, so it
    // has to stay below them.
    const bool isBuilt_;
    const std::string text_;
    const DWORD first_;
    const uint32_t key_;
    Slot* const slot_;
};

struct Suggestion {
    std::string folder;
    std::string name;
    std::string extension;  // Without its dot.
};

Suggestion Suggest(const FileRequest& request) {
    const std::string& path = request.path;
    const auto [drive, folder, stem, extension] =
        SplitFileName(IsNamedFolder(path) ? WithTrailingSeparator(path) : path);
    // Skips the dot, or nothing if there is no extension, as substr(1) of an empty string throws.
    // "C:\Docs\a.txt" gives the folder "C:\Docs\", the name "a.txt" and the extension "txt".
    Suggestion suggestion{drive + folder, stem + extension, extension.substr(!extension.empty())};
    if (!suggestion.folder.empty()) suggestion.folder = WithTrailingSeparator(suggestion.folder);
    if (stem.empty()) suggestion.name.assign(YieldsFolder(request) ? 1 : 0, kFolderPlaceholder);
    if (request.dialogFlags & kWholePathAsName) suggestion.name = path;
    return suggestion;
}

// In the code page if that can spell it, and otherwise with escapes.
std::string FromWideName(std::wstring_view name) {
    const std::string plain = ToCodePage(name, CP_ACP);
    return AnsiToWide(plain) == name ? plain : WideToEscaped(name);
}

// After a choice of several, the buffer holds the folder and then the names, each with a NUL.
std::vector<std::string> ChosenPaths(const OPENFILENAMEW& dialog) {
    const std::wstring first = dialog.lpstrFile;
    // With several names a NUL ends the folder, so the first name begins beyond it: "C:\Docs" has
    // 7 characters and the offset is 8. A single "C:\Docs\a.txt" has the same offset but 13
    // characters.
    const bool areSeveral =
        (dialog.Flags & OFN_ALLOWMULTISELECT) && dialog.nFileOffset > first.size();
    if (!areSeveral) return {FromWideName(first)};

    const std::wstring folder = first.ends_with(L'\\') ? first : first + L'\\';
    std::vector<std::string> paths;
    // The list ends with an empty name, which is the second of two NULs in a row.
    for (const wchar_t* name = dialog.lpstrFile + dialog.nFileOffset; *name;
         name += wcslen(name) + 1) {
        paths.push_back(FromWideName(folder + name));
    }
    return paths;
}

UINT_PTR CALLBACK LeaveToDialog(HWND, UINT, WPARAM, LPARAM) { return 0; }

std::vector<std::string> RunDialog(const FileRequest& request, const Suggestion& suggestion,
                                   const std::string& filterText, DWORD& filterIndex) {
    constexpr DWORD kRoomForOne = 4096, kRoomForSeveral = 1 << 20;
    const DWORD flags = WindowsFlags(request);
    const DWORD room = flags & OFN_ALLOWMULTISELECT ? kRoomForSeveral : kRoomForOne;
    std::wstring answer = ToWideName(suggestion.name).substr(0, room - 1);
    answer.resize(room);
    // Windows ends the list at two NULs in a row. The bar added here and the string's own
    // terminator supply them even if the text has no bar at its end.
    std::wstring filter = ToWideName(filterText) + L'|';
    std::ranges::replace(filter, L'|', L'\0');
    // The structure holds bare pointers to these strings, so they have to live until the dialog
    // returns.
    const std::wstring folder = ToWideName(suggestion.folder), title = ToWideName(request.title),
                       extension = ToWideName(suggestion.extension);
    const auto orNull = [](const std::wstring& text) {
        return text.empty() ? nullptr : text.c_str();
    };

    OPENFILENAMEW dialog{.lStructSize = sizeof dialog,
                         .hwndOwner = IsWindow(request.owner) ? request.owner : nullptr,
                         .lpstrFilter = filter.c_str(),
                         .nFilterIndex = filterIndex,
                         .lpstrFile = answer.data(),
                         .nMaxFile = room,
                         .lpstrInitialDir = orNull(folder),
                         .lpstrTitle = orNull(title),
                         .Flags = flags,
                         .lpstrDefExt = orNull(extension),
                         .lpfnHook = LeaveToDialog};
    // Odd values of FileChoice open and even ones save, so renumbering the enumerators would
    // change which dialog appears.
    const bool opens = static_cast<int>(request.choice) % 2 != 0;
    const bool accepted = (opens ? late::GetOpenFileNameW : late::GetSaveFileNameW)(&dialog);
    filterIndex = dialog.nFilterIndex;
    return accepted ? ChosenPaths(dialog) : std::vector<std::string>();
}

// A stand-alone program only mentions it.
int AskToCreate(const std::string& path) {
    const std::string question =
        "Der Pfad \r\r\"" + path + "\"\r\rexistiert noch nicht! Soll er erzeugt werden?";
    if (!g_Host->IsIde()) return g_Host->ShowBox(nullptr, question, "", MB_OK);
    return g_Host->ShowBox(GetActiveWindow(), question, "Quodra", MB_YESNOCANCEL | MB_ICONQUESTION);
}

// The folder that the user means by what stood in the name field; none after a late Cancel.
std::vector<std::string> FolderMeant(const FileRequest& request, const std::string& path,
                                     ResultCells& cells) {
    const bool isPresent =
        path.ends_with(kFolderPlaceholder) || path.ends_with(',') || FileExist(path);
    if (!isPresent && request.choice == FileChoice::NewFolder) {
        // An answer of No, or OK from the box with a single button, matches neither case and falls
        // through: keepsMissingPath then decides between the whole path and its folder.
        switch (AskToCreate(path)) {
            case IDCANCEL: return {};
            // The path is returned even if it couldn't be created; only the status tells the
            // difference.
            case IDYES: SetIoStatus(cells, OkIf(CreatePath(path))); return {path};
        }
    }
    if (!isPresent && request.keepsMissingPath) return {path};
    return {SplitPath(path).folder};
}

}  // namespace

bool ChoosesSeveral(const FileRequest& request) {
    return WindowsFlags(request) & OFN_ALLOWMULTISELECT;
}

std::vector<std::string> FileDialog(const FileRequest& request, ResultCells& cells) {
    const Suggestion suggestion = Suggest(request);
    // Stored before the dialog runs, so the suggested folder is there after a Cancel as well.
    CopyStrSafe(cells.strResult256, suggestion.folder);
    Filters filters(request, suggestion.extension);
    DWORD filterIndex = filters.First();
    const auto paths = RunDialog(request, suggestion, filters.Text(), filterIndex);
    filters.Remember(filterIndex);
    // An empty list and a choice of several pass through unchanged, so FolderMeant always has
    // exactly one path to judge.
    return paths.size() == 1 && YieldsFolder(request) ? FolderMeant(request, paths[0], cells)
                                                      : paths;
}

bool ChooseTypeLibrary() {
    const FileRequest request{.owner = g_Host->MainWindow(),
                              .dialogFlags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR};
    const std::string filter = "Type Libraries *.tlb,*.olb|*.tlb;*.olb|All Files *.*|*.*|";
    DWORD filterIndex = 0;
    return !RunDialog(request, {}, filter, filterIndex).empty();
}
