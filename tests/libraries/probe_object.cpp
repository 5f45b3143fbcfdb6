// An automation object that writes down how it was invoked.
//
// Echo returns its first argument, Twice doubles whatever it is given by reference or as an array,
// Fail raises an exception with the given status code, and Refuse answers with that code.

#include <windows.h>

#include <span>
#include <sstream>
#include <string>

#define EXPORT extern "C" __declspec(dllexport)

namespace {

constexpr const wchar_t* kMembers[] = {L"Note", L"Echo", L"Twice", L"Fail", L"Refuse", L"Crash"};
enum Member { kNote, kEcho, kTwice, kFail, kRefuse, kCrash };

std::string g_LastCall;

// "8197[3][2]" for an array, "3=42" for a value.
void Describe(VARIANT& argument, std::ostream& out) {
    out << ' ' << argument.vt;
    if (argument.vt & VT_ARRAY) {
        LONG last;
        for (UINT k = 1; SUCCEEDED(SafeArrayGetUBound(argument.parray, k, &last)); ++k) {
            out << '[' << last + 1 << ']';
        }
        return;
    }
    if (argument.vt == VT_EMPTY || argument.vt == VT_DISPATCH || argument.vt == VT_UNKNOWN) return;
    VARIANT text{};
    if (FAILED(VariantChangeTypeEx(&text, &argument, LOCALE_INVARIANT, 0, VT_BSTR))) return;
    out << '=' << std::string(text.bstrVal, text.bstrVal + SysStringLen(text.bstrVal));
    VariantClear(&text);
}

void DoubleElements(const SAFEARRAY& array) {
    size_t count = 1;
    for (const auto& bound : std::span(array.rgsabound, array.cDims)) count *= bound.cElements;
    for (double& x : std::span(static_cast<double*>(array.pvData), count)) x *= 2;
}

void Double(VARIANT& argument) {
    switch (argument.vt) {
        case VT_BYREF | VT_I2: *argument.piVal *= 2; break;
        case VT_BYREF | VT_I4: *argument.plVal *= 2; break;
        case VT_BYREF | VT_R4: *argument.pfltVal *= 2; break;
        case VT_BYREF | VT_R8: *argument.pdblVal *= 2; break;
        case VT_ARRAY | VT_R8: DoubleElements(*argument.parray); break;
        case VT_BYREF | VT_BSTR:
            SysReAllocString(argument.pbstrVal,
                             (std::wstring(*argument.pbstrVal) + *argument.pbstrVal).c_str());
    }
}

class Probe : public IDispatch {
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        for (*id = kNote; *id <= kCrash; ++*id) {
            if (lstrcmpiW(*names, kMembers[*id]) == 0) return S_OK;
        }
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID member, REFIID, LCID, WORD kind, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO* exception, UINT*) override {
        const std::span arguments(parameters->rgvarg, parameters->cArgs);
        std::ostringstream note;
        note << kind << (parameters->cNamedArgs ? " named:" : ":");
        for (size_t k = arguments.size(); k-- > 0;) Describe(arguments[k], note);
        g_LastCall = note.str();

        switch (member) {
            case kEcho: return result ? VariantCopy(result, &arguments.back()) : S_OK;
            case kTwice:
                for (VARIANT& argument : arguments) Double(argument);
                return S_OK;
            case kFail:
                exception->bstrSource = SysAllocString(L"Probe");
                exception->bstrDescription = SysAllocString(arguments.front().bstrVal);
                exception->scode = arguments.back().lVal;
                return DISP_E_EXCEPTION;
            case kRefuse: return arguments.back().lVal;
            case kCrash: RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr); return S_OK;
            default: return S_OK;
        }
    }
};

Probe g_Probe;

}  // namespace

EXPORT IDispatch* ProbeObject() { return &g_Probe; }

// The kind of call, and the type and value of each argument from the first to the last.
EXPORT const char* LastCall() { return g_LastCall.c_str(); }
