// How keywords and RTF become topics, and that the delivered help covers the whole language.
#include "ide/help/help_book.h"

#include <gtest/gtest.h>

#include "dialogs/all_builtins.h"
#include "interp/dispatch.h"
#include "platform/files/file_doc.h"

namespace {

// Each line is one entry, and its first keyword gives the topic its number. The tests below expect
// five keywords from this text: what follows a semicolon or a tab is dropped, the blank line
// counts for nothing, and both line endings work. %%uLoop puts the entries after it under Loop.
constexpr char kKeys[] =
    "Home\r\n"
    "Loop,EndLoop ;Note,Remark\r\n"
    "\r\n"
    "%%uLoop\n"
    "Loop count\tNote\r\n"
    "a\\b";
// The numbers follow the order of kKeys and start at 1, so the last one is also the count of
// keywords. A keyword added to kKeys must be added here at the same place.
enum : EntryNumber { kHome = 1, kLoop, kEndLoop, kLoopCount, kBackslash };

// The text continues the Home topic, which must be there for Build to succeed. If Build fails,
// value() throws and the test fails with it.
HelpBook BookOf(const std::string& text) {
    return HelpBook::Build(kKeys, "{\\rtf1 Home " + text).value();
}

// Without what all topics have in common.
std::string TextOf(const HelpBook& book, EntryNumber topic) {
    constexpr std::string_view kStart = "{\\rtf1 ", kEnd = "\r\n\\par}";
    const std::string rtf = book.TopicRtf(topic);
    if (rtf.empty()) return "none";
    // EXPECT rather than ASSERT, since ASSERT can leave only a function that returns void.
    EXPECT_TRUE(rtf.starts_with(kStart) && rtf.ends_with(kEnd)) << rtf;
    return rtf.substr(kStart.size(), rtf.size() - kStart.size() - kEnd.size());
}

TEST(HelpBook, OrdersItsKeywordsAsTheKeyFileDoes) {
    const HelpBook book = BookOf("");
    EXPECT_EQ(book.KeywordCount(), kBackslash);
    // The lookup ignores case, and EndLoop leads to the topic of Loop, the first keyword on its
    // line.
    EXPECT_EQ(book.TopicOf(book.FindKeyword("endloop")), kLoop);
    // Loop matches here too, but the longer keyword wins, even though the word goes on after it.
    EXPECT_EQ(book.LongestKeywordAtStart("Loop counter"), kLoopCount);
    // The step from entry 2 goes to 4, because 3 is EndLoop, which has no topic of its own.
    EXPECT_EQ(book.TopicAfter(kLoop), kLoopCount);
    EXPECT_EQ(book.TopicBefore(kLoopCount), kLoop);
    EXPECT_EQ(book.TopicAbove(kLoop), kHome);
    EXPECT_EQ(book.TopicAbove(kLoopCount), kLoop);
    EXPECT_EQ(book.TopicBefore(kHome), kNoEntry);
    EXPECT_EQ(book.TopicAfter(kBackslash), kNoEntry);
}

TEST(HelpBook, FindsTopicsAndLinks) {
    // A keyword at the start of a paragraph opens its topic and takes the formatting before it
    // along; a tab in front prevents that, and a second keyword such as EndLoop opens none.
    // Elsewhere whole words become links, except in their own topic. The cases with %% show the
    // switches: after %%0 Loop is plain text, after %%2 a link but no topic, after %%3 a topic
    // while Home stays unlinked, and after %%1 topics open again. %%d and %%e turn one keyword off
    // and on.
    const struct {
        const char* rtf;
        const char* home;  // Behind its title.
        const char* loop;
    } cases[] = {
        {R"(Loops xLoop \loop (loop))", R"(Loops xLoop \loop (\cf1 loop\cf0 ))", "none"},
        {R"(Loop count, a\\b.)", R"(\cf1 Loop count\cf0 , \cf1 a\\b\cf0 .)", "none"},
        {R"(\par\fs28\i Loop: Loop Home\par EndLoop)", R"(\par)",
         R"(\fs28\i {\b Loop}: Loop \cf1 Home\cf0 \par {\b EndLoop})"},
        {R"(\par see Loop\par\tab Loop\par EndLoop)",
         R"(\par see \cf1 Loop\cf0 \par\tab \cf1 Loop\cf0 \par \cf1 EndLoop\cf0 )", "none"},
        {R"(%%0\par Loop %%2\par Loop %%1\par Loop.%%p;})",
         R"(\par Loop \par \cf1 Loop\cf0  \par )", R"({\b Loop}.)"},
        {R"(%%3 Loop\par Loop Home)", R"( Loop\par )", R"({\b Loop} Home)"},
        {R"(%%dLoop;\par Loop %%eLoop;- Loop)", R"(\par Loop - \cf1 Loop\cf0 )", "none"},
        {R"(%%tLoop count;\par Loop %%t0,Home;\par Loop %%t0;\par Loop)",
         R"(\par \cf1 Loop\cf0  \par \cf1 Loop\cf0  \par )", R"({\b Loop})"},
        {R"(%%%0 %%x %%dNothing)", R"(%%0 x )", "none"},
        {"\\", "\\", "none"},
    };
    for (const auto& [rtf, home, loop] : cases) {
        const HelpBook book = BookOf(rtf);
        EXPECT_EQ(TextOf(book, kHome), std::string("{\\b Home} ") + home) << rtf;
        EXPECT_EQ(TextOf(book, kLoop), loop) << rtf;
    }
}

TEST(HelpBook, NeedsTwoKeywordsAndAStartTopic) {
    // In turn: one keyword is too few, Home has no text though it is the first keyword, and the
    // RTF header is absent.
    EXPECT_FALSE(HelpBook::Build("Home", "{\\rtf1 Home"));
    EXPECT_FALSE(HelpBook::Build(kKeys, "{\\rtf1 \\par Loop"));
    EXPECT_FALSE(HelpBook::Build(kKeys, "Home"));
}

std::string Delivered(const std::string& name) {
    // The buffer is a temporary that is gone after this statement, so the text is copied out of it
    // here.
    return std::string(AsText(LoadFileToBuffer(DIST_DIR "/" + name, {.quiet = true}).Bytes()));
}

HelpBook DeliveredHelp() {
    return HelpBook::Build(Delivered("QuodraH.key"), Delivered("QuodraH.rtf")).value();
}

TEST(DeliveredHelp, HasATextForEveryKeywordAndATopicForEveryLink) {
    constexpr std::string_view kLinkStart = "{\\ul \\cf1 ";
    const HelpBook book = DeliveredHelp();
    EXPECT_NE(book.FindKeyword("Watchwindow"), kNoEntry) << "the watch window asks for it";
    for (EntryNumber keyword = 1; keyword <= book.KeywordCount(); ++keyword) {
        SCOPED_TRACE(book.Name(keyword));
        // A keyword listed twice fails here, as one name can lead to one number only.
        EXPECT_EQ(book.FindKeyword(book.Name(keyword)), keyword);
        const std::string rtf = book.TopicRtf(book.TopicOf(keyword));
        EXPECT_NE(rtf, "");
        for (size_t at = 0; (at = rtf.find("{\\ul ", at)) != rtf.npos; ++at) {
            // The piece runs up to the closing brace, which is left out. Underlined text that
            // became no link lacks the colour codes and fails the check below.
            const std::string link = rtf.substr(at, rtf.find('}', at) - at);
            EXPECT_TRUE(link.starts_with(kLinkStart) && link.ends_with("\\cf0 ")) << link;
        }
    }
}

// A name is a keyword of the help only if a heading in docs/reference/ lists it.
TEST(DeliveredHelp, DescribesEveryNameOfTheLanguageAndEachHasAHandler) {
    ASSERT_EQ(LoadLanguageTables(), Error::None);
    ASSERT_EQ(RegisterAllBuiltins(), "");
    const HelpBook book = DeliveredHelp();
    int count = 0;
    const auto check = [&](const std::string& name, Handler handler) {
        ++count;
        EXPECT_TRUE(handler) << name << " has no handler";

        // An entry begins with its call forms, which are set in the second font.
        const std::string rtf = book.TopicRtf(book.TopicOf(book.FindKeyword(name)));
        EXPECT_NE(rtf.find("\\f1\\fs18"), rtf.npos) << name << " has no entry in docs/reference/";
    };
    // Commands and system variables are numbered separately, so each number is tried as both.
    // Numbers without a name are gaps and are passed over.
    for (uint16_t number = 1; number <= static_cast<uint16_t>(kLastFunction); ++number) {
        const std::string keyword(KeywordName(Command{number}));
        const std::string variable(SysVarName(SysVar{number}));
        if (!keyword.empty()) check(keyword, FindHandler(Command{number}));
        // The table holds the variable's name without the exclamation mark that the help keyword
        // has.
        if (!variable.empty()) check('!' + variable, FindHandler(SysVar{number}));
    }
    // Without this the test would pass on empty tables, as the loop would then check nothing.
    EXPECT_GT(count, 500);
}

}  // namespace
