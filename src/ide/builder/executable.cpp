#include "ide/builder/executable.h"

#include <algorithm>
#include <map>

#include "algorithms/crypto/protected_source.h"
#include "algorithms/functions/method_option.h"
#include "base/numbers/number_text.h"
#include "ide/builder/icon_file.h"
#include "ide/builder/source_blob.h"
#include "ide/framework/application.h"
#include "interp/run/message_box.h"
#include "platform/files/file_doc.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/text_case.h"

namespace {

constexpr WORD kIconGroupId = 128;

std::string Quoted(const std::string& path) { return "  \"" + path + '"'; }

void Warn(const std::string& text, const std::string& caption = "Error") {
    ShowMessageBox(text, caption, MB_ICONWARNING);
}

bool IsSamePath(const std::string& a, const std::string& b) {
    return CompareNoCase(FullPathOf(a), FullPathOf(b)) == 0;
}

std::string FileNameOf(const std::string& path) { return SplitPath(FullPathOf(path)).name; }

class Build {
public:
    Build(const BuildSettings& settings, const EditedSource& edited)
        : settings_(settings), edited_(edited), paths_(settings.SourcePaths()) {}

    // The main macro is read first: without it an earlier output is better left alone.
    void Run() {
        const auto mainBlob = Pack(paths_.front());
        if (!mainBlob || !CopyRuntime()) return;
        update_ = BeginUpdateResourceA(settings_.output.c_str(), FALSE);
        if (Count(update_ != nullptr)) {
            Count(StoreSources(*mainBlob));
            Count(StoreIcon());
            Count(EndUpdateResourceA(update_, FALSE));
        }
        ReportOutcome();
    }

private:
    bool Count(bool succeeded) {
        errors_ += !succeeded;
        return succeeded;
    }

    std::optional<std::string> Pack(const std::string& path) const {
        const PackOptions options{.compress = settings_.compress,
                                  .scramble = settings_.scramble,
                                  .repeatable = g_SpecialFnOption == kRepeatableBuild};
        if (IsSamePath(path, edited_.path)) return PrepareSourceBlob(edited_.text, options);
        if (const GlobalBlock file = LoadFileToBuffer(FullPathOf(path), {.quiet = true})) {
            return PrepareSourceBlob(WithoutProtectedFileEnd(AsText(file.Bytes())), options);
        }
        Warn("Cannot load source file" + Quoted(path));
        return std::nullopt;
    }

    bool CopyRuntime() const {
        const std::string runtime = settings_.RuntimePath();
        const bool wouldDestroySource = std::ranges::any_of(
            paths_, [&](const std::string& path) { return IsSamePath(path, settings_.output); });
        if (!wouldDestroySource && CopyFileA(runtime.c_str(), settings_.output.c_str(), FALSE)) {
            return true;
        }
        Warn(FindFile(runtime) ? "Cannot create" + Quoted(settings_.output)
                               : "Cannot find" + Quoted(runtime));
        return false;
    }

    bool Store(const char* type, const char* name, ByteView data) const {
        return UpdateResourceA(update_, type, name, LANG_NEUTRAL, const_cast<uint8_t*>(data.data()),
                               data.size());
    }

    bool StoreSources(const std::string& mainBlob) {
        if (!Store(RT_RCDATA, "STARTMACRO", AsBytes(FileNameOf(paths_.front()))) ||
            !StoreSource(paths_.front(), mainBlob)) {
            return false;
        }
        return std::all_of(paths_.begin() + 1, paths_.end(), [&](const std::string& path) {
            const auto blob = Pack(path);
            return blob && StoreSource(path, *blob);
        });
    }

    // Folders are not stored, so of two files with one name the second would replace the first.
    bool StoreSource(const std::string& path, const std::string& blob) {
        std::string name = FileNameOf(path);
        CharUpperA(name.data());
        const std::string& owner = pathOfName_.try_emplace(name, path).first->second;
        if (IsSamePath(owner, path) && Store(RT_RCDATA, name.c_str(), AsBytes(blob))) return true;
        Warn("Fehler beim Erstellen!", name);
        return false;
    }

    // A file that is no icon is passed over.
    bool StoreIcon() const {
        if (settings_.icon.empty()) return true;
        const GlobalBlock file = LoadFileToBuffer(settings_.icon, {.quiet = true});
        const auto icon = ConvertIconFile(file.Bytes());
        if (!icon) return true;
        WORD id = 0;
        for (const ByteView image : icon->images) {
            if (!Store(RT_ICON, MAKEINTRESOURCEA(++id), image)) return false;
        }
        return Store(RT_GROUP_ICON, MAKEINTRESOURCEA(kIconGroupId), AsBytes(icon->group));
    }

    void ReportOutcome() const {
        const std::string output = Quoted(settings_.output);
        if (errors_ == 0) {
            ShowMessageBox("Output file was created:" + output, "Success", MB_OK);
        } else {
            Warn(Format("%d Errors while creating output file", errors_) + output);
        }
    }

    const BuildSettings& settings_;
    const EditedSource& edited_;
    const std::vector<std::string> paths_;
    std::map<std::string, std::string> pathOfName_;
    HANDLE update_ = nullptr;
    int errors_ = 0;
};

}  // namespace

void BuildExecutable(const BuildSettings& settings, const EditedSource& edited) {
    if (RequireMainMacro(settings)) Build(settings, edited).Run();
}

bool RequireMainMacro(const BuildSettings& settings) {
    // Every click gets its answer, however soon it follows the last.
    ForgetLastMessageBox();
    if (!settings.MainMacro().empty()) return true;
    Warn("The first line of the source files must name the main macro.");
    return false;
}
