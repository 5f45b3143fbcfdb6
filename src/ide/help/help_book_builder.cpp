#include "ide/help/help_book_builder.h"

#include <algorithm>

#include "base/ascii.h"

namespace {

constexpr std::string_view kDirectiveMark = "%%";
constexpr size_t kMaxKeywordLength = 279;
constexpr size_t kMaxDirectiveLength = 254;

bool IsWordSeparator(char c) {
    constexpr std::string_view kSeparators = " -=,.:;(){}[]\\\r\n\t";
    return kSeparators.find(c) != kSeparators.npos;
}

// The letters of the control word that the text begins with.
std::string_view ControlWordAt(std::string_view rtf) {
    if (!rtf.starts_with('\\')) return {};
    return {rtf.begin() + 1, std::find_if_not(rtf.begin() + 1, rtf.end(), IsLetter)};
}

// Of the brace or control word that the text begins with; 0 if it begins with a character.
size_t MarkupLength(std::string_view rtf) {
    if (rtf.starts_with('{') || rtf.starts_with('}')) return 1;
    const std::string_view word = ControlWordAt(rtf);
    return word.empty()
               ? 0
               : std::min(rtf.find_first_not_of("-0123456789", 1 + word.size()), rtf.size());
}

// If at most one word stands between a "\par" and this place: where that paragraph's formatting
// begins, or the place itself if it has none.
std::optional<size_t> FindParagraphStart(std::string_view rtf, size_t place) {
    constexpr size_t kMaxLookBack = 80;
    size_t formatting = place;
    int blanks = 0;
    for (size_t at = place; at > 0 && place - at < kMaxLookBack && blanks < 2;) {
        const std::string_view word = ControlWordAt(rtf.substr(--at));
        if (word == "par") return formatting;
        if (word == "tab") break;
        if (!word.empty()) {
            formatting = at;
            blanks = 0;
        }
        blanks += rtf[at] == ' ';
    }
    return std::nullopt;
}

}  // namespace

void HelpBookBuilder::ReadKeywords(std::string_view keyFile) {
    EntryNumber topic = kNoEntry;  // Of the line, while aliases may follow.
    while (!keyFile.empty()) {
        const size_t end = std::min(keyFile.find_first_of(",;\r\n\t\x1A"), keyFile.size());
        const std::string_view token = TrimBlanks(keyFile.substr(0, end));
        const bool isDirective = token.starts_with(kDirectiveMark);
        if (isDirective) {
            ExecuteDirective(token.substr(kDirectiveMark.size()));
        } else if (!token.empty()) {
            const EntryNumber keyword = book_.names_->Append(token.substr(0, kMaxKeywordLength), 0);
            if (keyword == kNoEntry) return;
            if (topic == kNoEntry) topic = keyword;
            book_.keywords_.push_back({.topic = topic, .up = upTopic_});
        }

        const bool aliasFollows = !isDirective && keyFile.substr(end).starts_with(',');
        const bool indents = token.empty() && keyFile.substr(end).starts_with('\t');
        const size_t last = aliasFollows || indents ? end : keyFile.find('\n', end);
        keyFile.remove_prefix(last < keyFile.size() ? last + 1 : keyFile.size());
        if (!aliasFollows && !token.empty()) topic = kNoEntry;
    }
}

size_t HelpBookBuilder::ExecuteDirective(std::string_view text) {
    if (text.empty()) return 0;
    const char letter = text.front();
    if (letter >= '0' && letter <= '3') {
        makesLinks_ = letter == '1' || letter == '2';
        startsTopics_ = letter == '1' || letter == '3';
        return 1;
    }

    const std::string_view name = text.substr(1, std::min(text.find(';'), kMaxDirectiveLength) - 1);
    const EntryNumber keyword = KeywordNamed(name);
    switch (letter) {
        case 'd':
        case 'e': book_.keywords_[keyword].ignored = letter == 'd'; break;
        case 'p': output_ = nullptr; break;
        case 't': SetTopicRange(name); break;
        case 'u': upTopic_ = keyword != kNoEntry ? keyword : upTopic_; break;
        default: return 0;
    }
    return std::min(name.size() + 2, text.size());
}

// A name that is no keyword leaves its limit as it is.
void HelpBookBuilder::SetTopicRange(std::string_view range) {
    const size_t comma = range.find(',');
    const std::string_view from = range.substr(0, comma);
    if (from.empty() || from == "0") firstTopic_ = 0;
    if (const EntryNumber keyword = KeywordNamed(from)) firstTopic_ = keyword;

    if (comma == range.npos) {
        lastTopic_ = kNoLimit;
        return;
    }
    const std::string_view to = range.substr(comma + 1);
    if (to == "0" || to == "?" || to == ".") lastTopic_ = 0;
    if (const EntryNumber keyword = KeywordNamed(to)) lastTopic_ = keyword;
}

EntryNumber HelpBookBuilder::KeywordNamed(std::string_view rtf) const {
    const auto match = book_.names_->MatchRtfAtStart(rtf, false);
    return match && match->length == rtf.size() ? match->entry : kNoEntry;
}

void HelpBookBuilder::ReadDocument(std::string_view rtf) {
    rtf_ = rtf;
    for (size_t at = 0; at < rtf_.size();) {
        const std::string_view rest = rtf_.substr(at);
        if (const size_t length = MarkupLength(rest)) {
            at += length;
        } else {
            at = rest.starts_with(kDirectiveMark) ? ScanDirective(at) : ScanText(at);
        }
    }
    CopyUpTo(rtf_.size());
}

size_t HelpBookBuilder::ScanDirective(size_t start) {
    const size_t behindMark = start + kDirectiveMark.size();
    const std::string_view text = rtf_.substr(behindMark);
    if (text.starts_with('%')) {
        CopyUpTo(behindMark);
        return copied_ = behindMark + 1;
    }
    CopyUpTo(start);
    return copied_ = behindMark + ExecuteDirective(text);
}

// Goes as far as the next markup or directive, so that neither is ever taken for part of a keyword.
size_t HelpBookBuilder::ScanText(size_t start) {
    size_t end = start;
    while (end < rtf_.size() && MarkupLength(rtf_.substr(end)) == 0 &&
           !rtf_.substr(end).starts_with(kDirectiveMark)) {
        end = std::min(end + (rtf_[end] == '\\' ? 2 : 1), rtf_.size());
    }
    if (!makesLinks_ && !startsTopics_) return end;

    const auto separates = [this](size_t at) {
        return at >= rtf_.size() || IsWordSeparator(rtf_[at]);
    };
    for (size_t at = start; at < end;) {
        const bool beginsWord = at == 0 || separates(at - 1);
        const auto match = beginsWord
                               ? book_.names_->MatchRtfAtStart(rtf_.substr(at, end - at), false)
                               : std::nullopt;
        if (match && separates(at + match->length) && !book_.Record(match->entry).ignored) {
            WriteKeyword({match->entry, at, match->length});
            at += match->length;
        } else {
            at += rtf_[at] == '\\' ? 2 : 1;
        }
    }
    return end;
}

void HelpBookBuilder::WriteKeyword(const NameMatch& match) {
    const auto paragraph = FindParagraphStart(rtf_, match.offset);
    const bool startsTopic =
        CanStartTopic(match.entry) && (paragraph || match.entry == kStartTopic);
    if (startsTopic) {
        CopyUpTo(paragraph.value_or(match.offset));
        topic_ = match.entry;
        output_ = &book_.keywords_[topic_].rtf;
    }
    if (book_.TopicOf(match.entry) != topic_) {
        if (makesLinks_) Enclose(match, "\\cf1 ", "\\cf0 ");
    } else if (startsTopic || paragraph) {
        Enclose(match, "{\\b ", "}");
    }
}

bool HelpBookBuilder::CanStartTopic(EntryNumber keyword) const {
    const HelpBook::Keyword& record = book_.Record(keyword);
    return startsTopics_ && record.topic == keyword && record.rtf.empty() &&
           keyword >= firstTopic_ && keyword <= lastTopic_;
}

void HelpBookBuilder::CopyUpTo(size_t end) {
    if (end <= copied_) return;
    if (output_) output_->append(rtf_.substr(copied_, end - copied_));
    copied_ = end;
}

void HelpBookBuilder::Enclose(const NameMatch& match, std::string_view before,
                              std::string_view behind) {
    if (!output_) return;
    CopyUpTo(match.offset);
    output_->append(before);
    CopyUpTo(match.offset + match.length);
    output_->append(behind);
}
