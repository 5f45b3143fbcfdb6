/*
 * Calls members of IDispatch objects for a macro and turns what they return into the macro's
 * result. CallAutomationMember finds the object through the declaration or the pointer in the
 * call, while most modes of TestOLE take a name or a pointer; both lead to InvokeDispatch, which
 * converts the parameters, orders them and makes the call. A failing member goes to ReportFailure,
 * which fills the status cells, whereas a wrong parameter or unknown member comes back as an
 * Error. Text results and error descriptions lie in two buffers shared by all calls, so a later
 * text replaces an earlier one.
 */
#include "services/external/automation.h"

#include <algorithm>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/message_box.h"
#include "interp/run/status_cells.h"
#include "services/builtins.h"
#include "services/external/dispatch_driver.h"
#include "services/external/library_table.h"
#include "services/external/ole_arguments.h"
#include "services/files/file_dialog.h"

namespace {

// The values of !Error that are no HRESULT.
constexpr uint32_t kStatusOutOfMemory = 4130;
constexpr uint32_t kStatusBadVariantType = 281;
constexpr auto kStatusCallFailed = static_cast<uint32_t>(Error::OleCallFailed);

// Macros are given the addresses of these two.
std::array<char, 256> g_ResultText;
std::array<char, 280> g_OleErrorText;

// The kind is tested first, since a crash is reported by one fixed value whatever result holds.
// Apart from the two translated codes, an HRESULT is passed on unchanged.
uint32_t StatusOf(const OleFailure& failure) {
    if (failure.kind == OleFailure::Kind::Crash) return kStatusCallFailed;
    if (failure.result == E_OUTOFMEMORY) return kStatusOutOfMemory;
    return failure.result == DISP_E_BADVARTYPE ? kStatusBadVariantType : failure.result;
}

// Takes the description from g_OleErrorText, so the caller must have filled that buffer first.
std::string ExceptionText(const std::string& source) {
    return Format("OleDispatchException von %s\r\n%s", source.c_str(), g_OleErrorText.data());
}

// Only the last case, an exception with a description, sets errorInfo; the other two leave it at
// the 0 that InvokeDispatch has written. A member that is not found, DISP_E_MEMBERNOTFOUND, reads
// "OleException 0x80020003".
std::string DescribeForIde(ResultCells& cells, const OleFailure& failure) {
    if (failure.kind == OleFailure::Kind::Crash) return "OleException";
    if (failure.kind == OleFailure::Kind::Result) {
        return Format("OleException 0x%08X\r\n", static_cast<uint32_t>(failure.result));
    }
    CopyStrSafe(g_OleErrorText, failure.description);
    cells.errorInfo = reinterpret_cast<uintptr_t>(g_OleErrorText.data());
    return ExceptionText(failure.source);
}

// Unlike in the IDE, all kinds of failure get the same form of text, and errorInfo is set even if
// the description is empty. Source and description are each cut to 139 characters.
std::string DescribeForRuntime(ResultCells& cells, const OleFailure& failure) {
    constexpr size_t kMaxTextLength = 139;
    CopyStrSafe(g_OleErrorText, failure.description.substr(0, kMaxTextLength));
    cells.errorInfo = reinterpret_cast<uintptr_t>(g_OleErrorText.data());
    return ExceptionText(failure.source.substr(0, kMaxTextLength));
}

void ReportFailure(const MacroContext& context, const OleFailure& failure) {
    const bool inIde = g_Host->IsIde();
    ResultCells& cells = context.run->cells;
    const std::string text =
        inIde ? DescribeForIde(cells, failure) : DescribeForRuntime(cells, failure);
    WriteOleProtocol(text);
    if (g_Hooks.clearDialogBusyFlags) g_Hooks.clearDialogBusyFlags();
    // Without ReportOleErrors no box appears and the run goes on. Only the box of the IDE has a
    // Cancel button, which stops the run.
    if (context.flags.Has(ContextFlag::ReportOleErrors) &&
        ShowMessageBox(text, inIde ? "Quodra" : "", inIde ? MB_OKCANCEL : MB_OK) == IDCANCEL) {
        context.run->Stop();
    }
    // Set after the box has closed, so that !Error tells of this failure even if something wrote
    // to the cell while the box was open.
    cells.oleError = StatusOf(failure);
}

// Upper and lower case are both known only for d. A letter without a case of its own, such as l,
// means a 32-bit integer, while no letter or o means that no result is wanted.
VARTYPE ResultTypeOf(char letter) {
    switch (letter) {
        case '\0':
        case 'o': return VT_EMPTY;
        case 'i': return VT_I2;
        case 'b': return VT_BOOL;
        case 'r': return VT_R4;
        case 'f': return VT_R8;
        case 'd':
        case 'D': return VT_DISPATCH;
        case 'u': return VT_UNKNOWN;
        case 's': return VT_BSTR;
        case 'V': return VT_VARIANT;
        default: return VT_I4;
    }
}

Error ReturnResult(Invocation& invocation, VARTYPE type, Variant& result) {
    switch (type) {
        case VT_EMPTY: return Error::None;
        case VT_I2: return invocation.Return(result.iVal);
        // VARIANT_TRUE is -1, so the comparison turns it into a plain truth value.
        case VT_BOOL: return invocation.Return(result.boolVal != VARIANT_FALSE);
        case VT_I4: return invocation.Return(result.lVal);
        case VT_R4: return invocation.Return(result.fltVal);
        case VT_R8: return invocation.Return(result.dblVal);
        case VT_BSTR:
            // Copied to static memory because the macro uses the address after result is gone. The
            // next text result overwrites it.
            CopyStrSafe(g_ResultText, BstrToAnsi(result.bstrVal));
            return invocation.ReturnAddress(g_ResultText.data());
        default:
            // This may be a pointer, which the macro is going to use.
            result.Disown();
            // A double holds integers up to 2^53 exactly, which is ample for a user-mode address
            // on 64-bit Windows.
            return invocation.Return(static_cast<double>(result.llVal));
    }
}

// Where the signature says "!", the text of the call has chosen the letter, or else the value does.
char LetterGivenInCall(const Invocation& invocation, int k) {
    // An l does not settle the type, so the value is looked at: a text becomes s, a vector a, and
    // anything else stays l.
    if (invocation[k].letter != 'l') return invocation[k].letter;
    return invocation.IsText(k) ? 's' : invocation.IsVector(k) ? 'a' : 'l';
}

Error AddArguments(const Invocation& invocation, int first, std::string letters,
                   OleArguments& arguments) {
    // A final ! stands for any number of further arguments, so it is repeated up to kMaxParams.
    // With "s!" and three parameters, the first is added as s, the next two by their own letters,
    // and the loop ends at the fourth, which is missing.
    if (letters.ends_with('!')) letters.resize(kMaxParams, '!');
    for (int k = first; const char letter : letters) {
        // Only a ! may lack its parameter. A fixed letter is handed to Add even then.
        if (letter == '!' && !invocation.Has(k)) break;
        RETURN_IF_FAILED(
            arguments.Add(letter == '!' ? LetterGivenInCall(invocation, k) : letter, k));
        ++k;
    }
    return Error::None;
}

// A macro names the value of a property first, and its indices behind it.
DispatchInvocation PlanInvocation(const CallSignature& signature, std::span<VARIANTARG> arguments) {
    const bool isProperty = ToLower(signature.suffix) == 'p';
    // A property is set if the result is = or the suffix a capital P, provided there is a value to
    // set. Otherwise it is read.
    if (isProperty && !arguments.empty() && (signature.result == '=' || signature.suffix == 'P')) {
        // IDispatch::Invoke expects the arguments last to first, with the new value in front.
        // Value, i, j therefore becomes value, j, i, and the first element must stay where it is.
        std::ranges::reverse(arguments.subspan(1));
        // An object is assigned by reference, any other value by copy.
        const bool isObject = arguments.front().vt == VT_DISPATCH;
        return {.kind = WORD(isObject ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT),
                .arguments = arguments};
    }
    // Here all of them are turned round: a, b, c becomes c, b, a.
    std::ranges::reverse(arguments);
    return {.kind = WORD(isProperty ? DISPATCH_PROPERTYGET : DISPATCH_METHOD),
            .arguments = arguments,
            .resultType = ResultTypeOf(signature.result)};
}

// The arguments are the call's parameters from `first` on.
Error InvokeDispatch(Invocation& invocation, IDispatch* object, DISPID member,
                     const CallSignature& signature, int first = 0) {
    // Cleared before anything can return, so that the cells never show the failure of an earlier
    // call, not even after one that only parses.
    invocation.Cells().errorInfo = 0;
    invocation.Cells().oleError = 0;
    const bool onlyParses = signature.suffix == 't' || signature.suffix == 'x';
    if (onlyParses) return Error::None;

    // Must live until the call is over and CopyBack is done, as the plan only has a view of the
    // list.
    OleArguments arguments(invocation);
    const Error error = AddArguments(invocation, first, signature.letters, arguments);
    // Lack of memory is treated like a failing member: it is reported, and the macro gets no
    // error. Other conversion errors are returned to the caller.
    if (error == Error::OutOfMemory) {
        ReportFailure(invocation.context, {.result = E_OUTOFMEMORY});
        return Error::None;
    }
    RETURN_IF_FAILED(error);

    DispatchInvocation plan = PlanInvocation(signature, arguments.List());
    plan.object = object;
    plan.member = member;
    Variant result;
    // After a failure nothing is copied back, so the macro's variables are not updated from the
    // arguments.
    if (const auto failure = InvokeHelper(plan, result)) {
        ReportFailure(invocation.context, *failure);
        return Error::None;
    }
    RETURN_IF_FAILED(arguments.CopyBack());
    return ReturnResult(invocation, plan.resultType, result);
}

// The pointer must be that of a living IDispatch; only 0 is recognised as wrong. An unknown name
// is returned as an error and does not pass through ReportFailure.
Error InvokeByName(Invocation& invocation, uint64_t pointer, std::string_view member,
                   const CallSignature& signature, int first = 0) {
    auto* object = reinterpret_cast<IDispatch*>(pointer);
    if (!object) return Error::BadParameters;
    const auto id = GetDispatchId(object, member);
    return id ? InvokeDispatch(invocation, object, *id, signature, first)
              : Error::LibraryFunctionNotFound;
}

// TestOLE mode [, name, numbers ...]

Error TestNewObject(Invocation& invocation, std::string_view signature) {
    // Parameter 1 names the object, 2 is the DISPID, and the arguments start at 3. The reference
    // is held until the call has returned.
    const ComPtr<IDispatch> object = CreateDispatchObject(invocation.Text(1));
    if (!object) return Error::BadParameters;
    return InvokeDispatch(invocation, object.Get(), invocation.Int(2),
                          ParseCallSignature(signature), 3);
}

Error TestMember(Invocation& invocation, std::string_view signature, int first) {
    RETURN_IF_FAILED(InvokeByName(invocation, invocation.Int64(2), invocation.Text(1),
                                  ParseCallSignature(signature), first));
    // Parameter 3 may give an address for the result as a double, with 0 for none. A failed member
    // gets here too, since InvokeDispatch returns Error::None for it.
    if (invocation.Int64(3) == 0) return Error::None;
    // Checked only now, so with a bad address the member has already been called.
    const auto cell = invocation.WritableBytes(3, sizeof(double));
    if (!cell) return Error::BadAddress;
    StoreUnaligned(cell->data(), invocation.result.re);
    return Error::None;
}

void TestPlacement(const Invocation& invocation, bool resizes) {
    constexpr int kLeft = 50, kTop = 30, kWidth = 40, kHeight = 20;
    // The window handle comes as a number written in text.
    const auto window = reinterpret_cast<HWND>(TruncToInt64(ParseNumber(invocation.Text(1))));
    // Resizing moves the window to 50, 30 as well and does not activate it. With SWP_NOSIZE, width
    // and height are ignored.
    SetWindowPos(window, nullptr, kLeft, kTop, kWidth, kHeight,
                 SWP_NOZORDER | (resizes ? SWP_NOACTIVATE : SWP_NOSIZE));
}

Error TestOLE(Invocation& invocation) {
    enum Mode { kMethod, kPut, kTypeLibrary, kResize, kMove, kNamed, kWithSignature, kGet = 10 };
    switch (invocation.Int(0)) {
        case kMethod: return TestNewObject(invocation, "o=ll");
        case kPut: return TestNewObject(invocation, "=i;p");
        case kTypeLibrary: return ChooseTypeLibrary() ? Error::None : Error::UnknownCommand;
        case kResize:
        case kMove:
            TestPlacement(invocation, invocation.Int(0) == kResize);
            return Error::BadParameters;
        // The arguments start at 4 here. In the next mode parameter 4 is the signature, which
        // moves them to 5.
        case kNamed: return TestMember(invocation, "", 4);
        case kWithSignature: return TestMember(invocation, invocation.Text(4), 5);
        // Whatever error the call gives is dropped, so even an object pointer of 0 ends without
        // one.
        case kGet:
            (void)InvokeByName(invocation, invocation.Int64(2), invocation.Text(1),
                               ParseCallSignature("$;p"));
            return Error::None;
        default: return Error::BadParameters;
    }
}

// !OleEventID: no object can send us events.
Error OleEventID(Invocation& invocation) { return invocation.Return(0); }

constexpr Builtin kAutomationBuiltins[] = {{Command::TestOLE, TestOLE}};
constexpr SystemVariable kAutomationVariables[] = {{SysVar::OleEventID, OleEventID}};

}  // namespace

Error CallAutomationMember(Invocation& invocation, const Declaration& declaration) {
    const CallSignature& signature = declaration.signature;
    // The object is not loaded by us in this case: the macro supplies its pointer with the call.
    if (declaration.home == Declaration::Home::CallersObject) {
        const uint64_t pointer = TruncToUInt64(invocation.keyword.object);
        if (pointer != 0) return InvokeByName(invocation, pointer, declaration.function, signature);
        WriteOleProtocol("OLE-Error 1: pSrvObject == NULL");
        return Error::LibraryFunctionNotFound;
    }
    const std::string member(declaration.function);
    // An object that has been freed in the meantime is loaded again, so a declaration stays
    // usable.
    AutomationObject* object = GetAutomationObject(declaration.source, IfFreed::LoadAgain);
    if (!object) return Error::LibraryNotFound;

    // The macro may be called back meanwhile, and free the object.
    const ComPtr<IDispatch> held(object->dispatch.Get());
    // This reference keeps the object alive until held goes, even if its entry in the table is
    // freed during the call.
    held.Get()->AddRef();
    // The last use of the table's entry. From here on only held is used, because the entry may
    // vanish during the call.
    const auto id = object->FindMember(member);
    return id ? InvokeDispatch(invocation, held.Get(), *id, signature)
              : Error::LibraryFunctionNotFound;
}

void RegisterAutomationBuiltins() {
    RegisterBuiltins(kAutomationBuiltins);
    RegisterSystemVariables(kAutomationVariables);
}
