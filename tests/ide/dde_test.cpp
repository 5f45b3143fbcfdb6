/*
 * Checks that a macro can send a command to its own DDE server.
 */
#include "driver.h"

namespace {

TEST_F(Ide, IsADdeServer) {
    StartWith(R"(
        DdeSetName "IdeUnderTest"
        DdeExecute "IdeUnderTest", "System", "x = 42"
        MsgBox "x is " + #x)");
    Press(VK_F5);
    ASSERT_BOX("x is 42", IDOK);
}

}  // namespace
