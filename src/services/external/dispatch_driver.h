// Creates automation objects and invokes their members.
//
// The object may be any number that a macro has come by, so a crash in it counts as a failure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/com.h"

// By ProgID, or by a class identifier in braces. Empty if that fails.
ComPtr<IDispatch> CreateDispatchObject(std::string_view name);

// Of a member's name, or of the identifier itself written as a number. An unknown name is asked for
// again for so many milliseconds, and then noted in the protocol.
std::optional<DISPID> GetDispatchId(IDispatch* object, std::string_view member, int patienceMs = 0);

struct OleFailure {
    enum class Kind { Result, Exception, Crash };

    Kind kind = Kind::Result;
    HRESULT result = E_FAIL;  // Of an exception: its status code.
    std::string source;       // These two only of an exception.
    std::string description;
};

struct DispatchInvocation {
    IDispatch* object = nullptr;
    DISPID member = DISPID_UNKNOWN;
    WORD kind = DISPATCH_METHOD;

    // The last one first, as COM has it. The value for a property comes before all.
    std::span<VARIANTARG> arguments;

    // The result is converted to this type. VT_VARIANT takes any, and VT_EMPTY asks for none.
    VARTYPE resultType = VT_EMPTY;
};

std::optional<OleFailure> InvokeHelper(const DispatchInvocation& invocation, Variant& result);

// A line in the protocol file, with the running statement below it.
void WriteOleProtocol(std::string_view message);

// Between strings of COM and those in the user's code page. Null without memory.
Bstr AnsiToBstr(std::string_view text);
std::string BstrToAnsi(BSTR text);
