#include "services/external/dispatch_driver.h"

#include "base/ascii.h"
#include "base/numbers/number_text.h"
#include "interp/run/calls/macro_threads.h"
#include "platform/config/protocol.h"
#include "platform/native/exception_guard.h"
#include "platform/wide_text.h"

namespace {

ComPtr<IUnknown> CreateInstance(const CLSID& classId) {
    ComPtr<IUnknown> object;
    const auto create = [&](DWORD where) {
        return CoCreateInstance(classId, nullptr, where, IID_IUnknown,
                                reinterpret_cast<void**>(object.Receive()));
    };
    // A system without remote servers refuses the whole request.
    if (create(CLSCTX_ALL) == E_INVALIDARG) create(CLSCTX_ALL & ~CLSCTX_REMOTE_SERVER);
    return object;
}

HRESULT AskForDispatchId(IDispatch* object, std::wstring name, DISPID& id) {
    wchar_t* names = name.data();
    HRESULT result = E_POINTER;
    RunGuarded(
        [&] { result = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_SYSTEM_DEFAULT, &id); });
    return result;
}

OleFailure TakeException(EXCEPINFO& exception) {
    const Bstr source(exception.bstrSource);
    const Bstr description(exception.bstrDescription);
    const Bstr helpFile(exception.bstrHelpFile);
    return {OleFailure::Kind::Exception, exception.scode != 0 ? exception.scode : DISP_E_EXCEPTION,
            BstrToAnsi(source.Get()), BstrToAnsi(description.Get())};
}

std::optional<OleFailure> Invoke(const DispatchInvocation& invocation, Variant& result) {
    DISPID valueName = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{.rgvarg = invocation.arguments.data(),
                          .cArgs = static_cast<UINT>(invocation.arguments.size())};
    if (invocation.kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        parameters.rgdispidNamedArgs = &valueName;
        parameters.cNamedArgs = 1;
    }
    const VARTYPE type = invocation.resultType;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    HRESULT outcome = invocation.object->Invoke(
        invocation.member, IID_NULL, LOCALE_NEUTRAL, invocation.kind, &parameters,
        type != VT_EMPTY ? &result : nullptr, &exception, &badArgument);
    if (outcome == DISP_E_EXCEPTION) {
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        return TakeException(exception);
    }
    if (SUCCEEDED(outcome) && type != VT_EMPTY && type != VT_VARIANT) {
        outcome = late::VariantChangeType(&result, &result, 0, type);
    }
    return FAILED(outcome) ? std::optional(OleFailure{.result = outcome}) : std::nullopt;
}

}  // namespace

ComPtr<IDispatch> CreateDispatchObject(std::string_view name) {
    const std::wstring wide = AnsiToWide(name);
    CLSID classId;
    const HRESULT known = name.starts_with('{') ? CLSIDFromString(wide.c_str(), &classId)
                                                : CLSIDFromProgID(wide.c_str(), &classId);
    if (FAILED(known)) return {};

    const ComPtr<IUnknown> object = CreateInstance(classId);
    ComPtr<IDispatch> dispatch;
    if (object && SUCCEEDED(OleRun(object.Get()))) {
        object.Get()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Receive()));
    }
    return dispatch;
}

std::optional<DISPID> GetDispatchId(IDispatch* object, std::string_view member, int patienceMs) {
    constexpr int kRetryMs = 10;
    const std::string name(member);
    if (IsDigit(name[name.starts_with('-')])) return ParseInt(name);

    DISPID id = DISPID_UNKNOWN;
    for (;; patienceMs -= kRetryMs) {
        const HRESULT result = AskForDispatchId(object, AnsiToWide(name), id);
        if (SUCCEEDED(result)) return id;
        if (patienceMs <= 0) {
            WriteOleProtocol(Format("OLE-Error 3: GetIDsOfNames(%s) -> 0x%08X", name.c_str(),
                                    static_cast<uint32_t>(result)));
            return {};
        }
        Sleep(kRetryMs);
    }
}

std::optional<OleFailure> InvokeHelper(const DispatchInvocation& invocation, Variant& result) {
    // The guard would take a missing one for a crash of the object.
    late::VariantChangeType.Require();
    late::SysStringLen.Require();
    late::SysFreeString.Require();
    std::optional<OleFailure> failure;
    if (!RunGuarded([&] { failure = Invoke(invocation, result); })) return failure;
    result.Disown();
    return OleFailure{OleFailure::Kind::Crash};
}

void WriteOleProtocol(std::string_view message) {
    constexpr size_t kMaxStatementLength = 149;
    const MacroContext* onThread = MacroThreadContext();
    const std::string_view statement =
        (onThread ? *onThread->eval : g_Run.mainEval).error.executing;
    ProtocolWrite(message);
    if (statement.size() <= kMaxStatementLength) ProtocolWriteRaw(statement);
}

Bstr AnsiToBstr(std::string_view text) {
    const std::wstring wide = AnsiToWide(text);
    return Bstr(late::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
}

std::string BstrToAnsi(BSTR text) { return ToCodePage({text, late::SysStringLen(text)}, CP_ACP); }
