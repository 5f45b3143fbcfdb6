// The topics of the help, made at run time from a list of keywords and one RTF document.
//
// The key file has a topic a line: `Keyword,Alias,Alias`. In the document a topic begins where its
// keyword first stands at the start of a paragraph, and wherever else a keyword stands it becomes a
// link. Directives steer that, in either file:
//
//     %%0  neither links nor topic starts    %%dName;     never a link or a topic start
//     %%1  both                              %%eName;     undoes that
//     %%2  links only                        %%tFrom,To;  only these keywords can start topics
//     %%3  topic starts only                 %%uName;     Up for the keywords that follow
//     %%%  the text "%%"                     %%p;         ends the topic
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interp/values/name_table.h"

// Keywords are numbered in the order of the key file. A topic has the number of its first one.
constexpr EntryNumber kStartTopic = 1;

class HelpBook {
public:
    // Nothing if the two texts do not make a book with a start topic.
    static std::optional<HelpBook> Build(std::string_view keyFile, std::string_view rtf);

    // From QuodraH.key and QuodraH.rtf, in the program folder or else the working folder.
    static std::optional<HelpBook> Load();

    EntryNumber KeywordCount() const { return names_->Highest(); }
    std::string_view Name(EntryNumber keyword) const { return names_->Name(keyword); }

    // In any case. All of these give kNoEntry where there is none.
    EntryNumber FindKeyword(std::string_view text) const { return names_->FindEqual(text, {}); }
    EntryNumber LongestKeywordAtStart(std::string_view text) const;
    EntryNumber TopicOf(EntryNumber keyword) const { return Record(keyword).topic; }
    EntryNumber TopicAbove(EntryNumber topic) const { return TopicOf(Record(topic).up); }
    EntryNumber TopicBefore(EntryNumber topic) const { return TopicOf(topic - 1); }
    EntryNumber TopicAfter(EntryNumber topic) const;

    // A whole RTF document, and its words alone. Empty if the topic has no text.
    std::string TopicRtf(EntryNumber topic) const;
    std::string TopicWords(EntryNumber topic) const;

private:
    friend class HelpBookBuilder;

    struct Keyword {
        EntryNumber topic = kNoEntry;
        EntryNumber up = kNoEntry;
        bool ignored = false;
        std::string rtf;  // Of the topic that it starts.
    };

    const Keyword& Record(EntryNumber keyword) const {
        return keywords_[keyword < keywords_.size() ? keyword : kNoEntry];
    }

    std::unique_ptr<NameTable> names_;
    std::vector<Keyword> keywords_ = std::vector<Keyword>(1);
    std::string prologue_;
};
