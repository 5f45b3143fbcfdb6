// The IDE is left open for days, so a run must give back all that it has taken.

#include <algorithm>
#include <sstream>

#include "driver.h"

namespace {

constexpr int kRunsToWarmUp = 20;
constexpr int kRuns = 200;

// It starts itself again and again. After the warm-up, halfway and at the end it counts what the
// process holds, by trying every handle, and notes the figures in a file. Windows are those of this
// process only, as the tests beside it open their own.
constexpr char kMacro[] = R"(
Global runs
runs += 1
BeginDialog 10, 10, 100, 40, "Again", 0, 0x80C80000, 0, "MS Shell Dlg", 8
    EditNumber runs, 5, 5, 40, 12
    PushButton button, 50, 5, 40, 14, "Close"
EndDialog
SetControl "BkColor", 0x00FF00 + runs, runs
font = GetFont("Arial", 10 + runs MOD 7)

ListInit names
names += "item"
WriteFile "scratch.txt", "line"/, 1
ReadString line, "scratch.txt", ""/
point.values = Vector(100000, 8) + 1
CallMacro "callee"

If (runs = warmUp OR runs = halfway OR runs = last) TakeStock()
If (runs < last) StartMacro ""
If (runs = last) WriteFile "done.txt", "yes"
End

Function TakeStock()
handles = 0 : objects = 0 : windows = 0 : bytes = 0 : flags = 0 : own = .wk.GetCurrentProcessId()
Loop 20000
    handles += .wk.<l>GetHandleInformation(4 * !ix1, &flags) <> 0
    objects += .wg.<l>GetObjectType(!ix) <> 0
    owner = 0
    thread = .wu.<l>GetWindowThreadProcessId(2 * !ix, &owner)
    If (PeekL(&owner) = own) windows += 1
EndLoop
VectInit entry, 64, 0, 1
heap = .wk.GetProcessHeap()
Loop
    BreakLoop .wk.<l>HeapWalk(heap, entry) = 0
    If (PeekW(&entry + 14) AND 4) bytes += PeekL(&entry + 8)
EndLoop
WriteFile "stock.txt", #handles + " " + #objects + " " + #windows + " " + #bytes + ""/
Return
)";

struct Stock {
    int handles = 0;
    int gdiObjects = 0;
    int windows = 0;
    int heapBytes = 0;
};

std::istream& operator>>(std::istream& text, Stock& stock) {
    return text >> stock.handles >> stock.gdiObjects >> stock.windows >> stock.heapBytes;
}

TEST_F(Ide, ManyRunsLeakNothing) {
    folder_.Write("callee.mac",
                  WithCrLf("x = Twice(@runs)\nEnd\nFunction Twice(n)\nReturn 2 * n\n"));
    StartWith("warmUp = " + std::to_string(kRunsToWarmUp) +
              " : halfway = " + std::to_string(kRunsToWarmUp + kRuns / 2) +
              " : last = " + std::to_string(kRunsToWarmUp + kRuns) + kMacro);
    Press(VK_F5);
    for (int patience = 10; patience > 0 && !WaitUntil([&] { return folder_.Has("done.txt"); });) {
        ASSERT_GT(--patience, 0) << Describe();
    }

    Stock before, halfway, after;
    ASSERT_TRUE(std::istringstream(folder_.Read("stock.txt")) >> before >> halfway >> after);
    ASSERT_GT(std::min({before.handles, before.gdiObjects, before.windows, before.heapBytes}), 0);
    EXPECT_LE(after.handles, before.handles);
    EXPECT_LE(after.windows, before.windows);
    // On a busy machine the system may make one of its own objects late; a leak would be one a run.
    constexpr int kMadeOnceLate = 2;
    EXPECT_LE(after.gdiObjects, before.gdiObjects + kMadeOnceLate);

    // Less than the smallest block for each run. A leak grows in both halves of the runs; what the
    // system makes once, late, on a busy machine shows in one of them only.
    constexpr int kSmallestBlock = 16;
    const int growth =
        std::min(halfway.heapBytes - before.heapBytes, after.heapBytes - halfway.heapBytes);
    EXPECT_LT(growth, kRuns / 2 * kSmallestBlock);
}

}  // namespace
