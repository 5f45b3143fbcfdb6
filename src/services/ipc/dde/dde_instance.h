// The program's one instance of the DDE management library, which server and client share.
//
// It belongs to the interpreter thread: the library refuses calls from any other, and calls back
// only while that thread pumps messages.
#pragma once

#include "platform/win32.h"

#include <ddeml.h>

#include <string>

#include "platform/handle.h"

// 0 while there is none. !DDEidInst
inline DWORD g_DdeInst = 0;

inline void FreeDdeName(HSZ name) { DdeFreeStringHandle(g_DdeInst, name); }

using DdeName = UniqueHandle<HSZ, FreeDdeName>;
using DdeData = UniqueHandle<HDDEDATA, DdeFreeDataHandle>;
using DdeConversation = UniqueHandle<HCONV, DdeDisconnect>;

// Of a service, a topic or an item. The empty text gives no handle, which stands for "any".
inline DdeName MakeDdeName(const std::string& text) {
    if (text.empty()) return {};
    return DdeName(DdeCreateStringHandleA(g_DdeInst, text.c_str(), CP_WINANSI));
}

inline std::string DdeBytes(HDDEDATA data) {
    std::string bytes(data ? DdeGetData(data, nullptr, 0, 0) : 0, '\0');
    if (bytes.empty()) return bytes;
    const auto size = static_cast<DWORD>(bytes.size());
    bytes.resize(DdeGetData(data, reinterpret_cast<BYTE*>(bytes.data()), size, 0));
    return bytes;
}
