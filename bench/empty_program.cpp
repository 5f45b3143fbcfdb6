// The least that a program does which offers OLE and DDE: the peer for Quodrex's start-up time.

#include "platform/win32.h"

#include <ddeml.h>
#include <ole2.h>

int main() {
    OleInitialize(nullptr);
    DWORD dde = 0;
    const auto ignore = [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
        return HDDEDATA();
    };
    DdeInitializeA(&dde, ignore, APPCLASS_STANDARD, 0);
    DdeUninitialize(dde);
    OleUninitialize();
}
