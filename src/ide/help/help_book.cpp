#include "ide/help/help_book.h"

#include "algorithms/text/rtf.h"
#include "ide/help/help_book_builder.h"
#include "platform/files/file_doc.h"
#include "platform/files/program_folders.h"

std::optional<HelpBook> HelpBook::Build(std::string_view keyFile, std::string_view rtf) {
    constexpr TableSize kSize{.capacity = 4000, .poolSize = 200'000, .buckets = 2003};
    HelpBook book;
    book.names_ = NameTable::Create(kSize, TableFlag::TwoLetterHash);
    if (!book.names_ || !rtf.starts_with("{\\rtf")) return std::nullopt;

    HelpBookBuilder builder(book);
    builder.ReadKeywords(keyFile);
    builder.ReadDocument(rtf.substr(0, rtf.find('\0')));
    if (book.KeywordCount() < 2 || book.Record(kStartTopic).rtf.empty()) return std::nullopt;
    return book;
}

std::optional<HelpBook> HelpBook::Load() {
    for (const std::string& folder : {g_ProgramDir, g_StartDir}) {
        const GlobalBlock keys = LoadFileToBuffer(folder + "QuodraH.key", {.quiet = true});
        const GlobalBlock rtf = LoadFileToBuffer(folder + "QuodraH.rtf", {.quiet = true});
        if (keys && rtf) return Build(AsText(keys.Bytes()), AsText(rtf.Bytes()));
    }
    return std::nullopt;
}

EntryNumber HelpBook::LongestKeywordAtStart(std::string_view text) const {
    const auto match = names_->Match(text, {}, 1);
    return match ? match->entry : kNoEntry;
}

EntryNumber HelpBook::TopicAfter(EntryNumber topic) const {
    EntryNumber keyword = topic + 1;
    while (keyword <= KeywordCount() && TopicOf(keyword) == topic) ++keyword;
    return TopicOf(keyword);
}

std::string HelpBook::TopicRtf(EntryNumber topic) const {
    const std::string& rtf = Record(topic).rtf;
    return rtf.empty() ? "" : prologue_ + rtf + "\r\n\\par}";
}

std::string HelpBook::TopicWords(EntryNumber topic) const {
    constexpr std::string_view kParagraphMark = "\\par";
    std::string words;
    size_t position = 0;
    while (const auto c = RtfNextChar(Record(topic).rtf, position)) {
        words += *c;
        if (words.ends_with(kParagraphMark)) words.resize(words.size() - kParagraphMark.size());
    }
    return words;
}
