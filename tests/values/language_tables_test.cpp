#include "interp/values/language_tables.h"

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

class LanguageTables : public testing::Test {
    void SetUp() override { ASSERT_EQ(LoadLanguageTables(), Error::None); }
};

TEST_F(LanguageTables, KeywordsGoBothWays) {
    EXPECT_EQ(FindKeyword("strset"), Command{267});
    EXPECT_EQ(KeywordName(Command::StrSet), "StrSet");
    EXPECT_EQ(KeywordSignature(Command::StrSet), "$s");
    EXPECT_EQ(KeywordSignature(Command::Stop), "");
    EXPECT_EQ(FindKeyword("QUOCHESSSUCHE"), Command{716});
    EXPECT_EQ(FindKeyword("CopyFileEx"), Command::CopyFileEx);
    EXPECT_EQ(KeywordSignature(FindKeyword("")), "i");
    EXPECT_EQ(FindKeyword("StrSe"), Command::None);
}

TEST_F(LanguageTables, InternalNumbersCannotBeSpelled) {
    EXPECT_EQ(FindKeyword("Assign"), Command::None);
    for (const Command command : {Command::Assign, Command::UserFunction, Command{60000}}) {
        EXPECT_EQ(KeywordName(command), "");
        EXPECT_EQ(KeywordSignature(command), "");
    }
}

TEST_F(LanguageTables, SystemVariablesGoBothWays) {
    EXPECT_EQ(FindSysVar("PI"), SysVar{84});
    EXPECT_EQ(FindSysVar("Mod"), SysVar{257});
    EXPECT_EQ(FindSysVar("Loop"), SysVar::None);
    EXPECT_EQ(SysVarName(SysVar{128}), "EasterDay");
}

TEST_F(LanguageTables, TheProgramCarriesTheErrorMessages) {
    char text[80];
    LoadStringA(nullptr, 800 + static_cast<int>(Error::LabelNotFound), text, sizeof text);
    EXPECT_STREQ(text, "Label not found");
}

}  // namespace
