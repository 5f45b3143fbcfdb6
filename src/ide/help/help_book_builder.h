// Fills a HelpBook: reads the keywords, then cuts the document into topics and marks the links.
#pragma once

#include "ide/help/help_book.h"

class HelpBookBuilder {
public:
    explicit HelpBookBuilder(HelpBook& book) : book_(book), output_(&book.prologue_) {}

    void ReadKeywords(std::string_view keyFile);
    void ReadDocument(std::string_view rtf);

private:
    static constexpr EntryNumber kNoLimit = UINT32_MAX;

    // The text is what follows "%%". Gives the length of the directive in it.
    size_t ExecuteDirective(std::string_view text);
    void SetTopicRange(std::string_view range);
    EntryNumber KeywordNamed(std::string_view rtf) const;

    // These take a place in the document and give the one at which to go on.
    size_t ScanText(size_t start);
    size_t ScanDirective(size_t start);

    void WriteKeyword(const NameMatch& match);
    bool CanStartTopic(EntryNumber keyword) const;
    void CopyUpTo(size_t end);
    void Enclose(const NameMatch& match, std::string_view before, std::string_view behind);

    HelpBook& book_;
    bool makesLinks_ = true;
    bool startsTopics_ = true;
    EntryNumber firstTopic_ = 0;
    EntryNumber lastTopic_ = kNoLimit;
    EntryNumber upTopic_ = kStartTopic;

    std::string_view rtf_;
    size_t copied_ = 0;
    EntryNumber topic_ = kNoEntry;
    std::string* output_;  // The prologue or a topic; null between "%%p;" and the next topic.
};
