// The built-ins whose answer depends on surroundings that a macro cannot arrange.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/scoped.h"
#include "interp/run/pump.h"
#include "platform/files/program_folders.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

class Surroundings : public testing::Test {
protected:
    void ExpectToPass(std::string_view macro) {
        host.Run(macro);
        // A failed Assert shows a box, which the host keeps; each one becomes a test failure with
        // its text.
        for (const auto& box : host.boxes) ADD_FAILURE() << box.text;
    }

    TestHost host;
};

// In New York it is still the evening before.
TEST_F(Surroundings, TheOffsetFromUtcCountsTheDate) {
    // EST5 names no daylight time, so the offset is 5 * 3600 = 18000 even in September. The clock
    // times alone, 20:46 against 01:46, would give 19 hours the wrong way.
    _putenv("TZ=EST5");
    _tzset();
    ExpectToPass(
        "Assert !Time[1e9] = \"08.09.2001 20:46:40\"\r\n"
        "Assert !SystemTime[1e9] = 1e9 and !Result[16] = 18000");
    _putenv("TZ=");
    _tzset();
}

TEST_F(Surroundings, AFolderFromTheEnvironmentMayBeLongOrMissing) {
    const std::string windows = std::getenv("windir");
    SetEnvironmentVariableA("windir", std::string(2000, 'x').c_str());
    ExpectToPass("Assert Len(!DefPath[0x104]) = 523 and Len(!DefPath[0x204]) = 2000");
    SetEnvironmentVariableA("windir", nullptr);
    ExpectToPass("Assert TryStr(\"s = !DefPath[4]\") = 2");
    SetEnvironmentVariableA("windir", windows.c_str());
}

TEST_F(Surroundings, PowerEventsAreReportedOnce) {
    // Bit 4 is 16. Index 2 reads the events and leaves them, the plain form reads and clears them,
    // so the order of the three reads counts.
    g_PowerEvents = 1 << PBT_APMSUSPEND;
    ExpectToPass("Assert !PowerBroadcast[2] = 16 and !PowerBroadcast = 16 and !PowerBroadcast = 0");
}

TEST_F(Surroundings, KeptVariablesUseTheirFiles) {
    const TempFolder folder;
    const ScopedValue start(g_StartDir, folder.Path() + "\\");
    // The bytes 8D and 8A come back as CR and LF, and the key without its closing bracket fills
    // item[1]. In the other file 1,5 plus 0.25 is written back as 1.75, with a point.
    folder.Write("mcvartmp.ini", "[g]\r\ntext=one\x8D\x8Atwo\r\nnumber=5\r\nitem[1=cut\r\n");
    folder.Write("mcvarprm.ini", "[g]\r\nkept=1,5\r\n");
    ExpectToPass(
        "GroupName \"g\"\r\ntext = \"\": item[1] = \"\"\r\nGlobal text, number, item[1]\r\n"
        "Assert text = \"one\" + $13 + $10 + \"two\" and number = 0 and item[1] = \"cut\"\r\n"
        "Permanent kept\r\nkept += 0.25");
    EXPECT_EQ(folder.Read("mcvarprm.ini"), "[g]\r\nkept=1.75\r\n");
}

}  // namespace
