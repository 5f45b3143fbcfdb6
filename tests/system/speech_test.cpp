// Wine neither speaks nor listens, so stand-ins take the place of SAPI's objects and note what they
// are asked. The C form of the interfaces lets each have only the methods that it needs.
#define CINTERFACE

#include "platform/win32.h"

#include <ole2.h>
#include <sapi.h>

#include <thread>

#include "system/system_fixture.h"

namespace {

struct Sapi {
    std::string log;
    int references = 0;
    bool hasVoice = true;
    std::string failing;                 // The start of the entry at which a call fails.
    std::deque<const wchar_t*> phrases;  // What the user is going to say; null is a mumble.
    bool isPhraseQueued = false;
} g_Sapi;

HRESULT Note(const std::string& entry) {
    g_Sapi.log += (g_Sapi.log.empty() ? "" : ", ") + entry;
    return !g_Sapi.failing.empty() && entry.starts_with(g_Sapi.failing) ? E_FAIL : S_OK;
}

std::string Latin1(std::wstring_view text) { return {text.begin(), text.end()}; }

// Hands out a reference to the one object that has these methods.
template <typename Interface, auto& kMethods>
HRESULT Give(Interface** result) {
    static auto methods = kMethods;
    methods.Release = [](auto) -> ULONG { return --g_Sapi.references; };
    static Interface object{&methods};
    ++g_Sapi.references;
    *result = &object;
    return S_OK;
}

const ISpObjectTokenVtbl kToken{};

const IEnumSpObjectTokensVtbl kTokens{.Next = [](auto, ULONG, ISpObjectToken** token, ULONG*) {
    return g_Sapi.hasVoice ? Give<ISpObjectToken, kToken>(token) : S_FALSE;
}};

const ISpObjectTokenCategoryVtbl kCategory{
    .SetId =
        [](auto, LPCWSTR id, BOOL) {
            EXPECT_STREQ(id, LR"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Speech\Voices)");
            return S_OK;
        },
    .EnumTokens =
        [](auto, LPCWSTR required, LPCWSTR optional, IEnumSpObjectTokens** tokens) {
            Note("find " + Latin1(required) + "|" + Latin1(optional));
            return Give<IEnumSpObjectTokens, kTokens>(tokens);
        }};

const ISpVoiceVtbl kVoice{
    .SetVoice = [](auto, ISpObjectToken*) { return Note("voice"); },
    .Speak =
        [](auto, LPCWSTR text, DWORD flags, ULONG*) {
            EXPECT_EQ(flags, 0u);
            return Note("speak " + Latin1(text));
        },
    .SetRate = [](auto, LONG rate) { return Note("rate " + std::to_string(rate)); },
    .SetVolume = [](auto, USHORT volume) { return Note("volume " + std::to_string(volume)); }};

const ISpRecoResultVtbl kResult{.GetText = [](auto, ULONG, ULONG, BOOL, LPWSTR* text, BYTE*) {
    const wchar_t* phrase = g_Sapi.phrases.front();
    g_Sapi.phrases.pop_front();
    if (!phrase) return E_FAIL;
    *text = wcscpy(static_cast<wchar_t*>(CoTaskMemAlloc(2 * wcslen(phrase) + 2)), phrase);
    return S_OK;
}};

const ISpRecoGrammarVtbl kGrammar{
    .LoadDictation = [](auto, LPCWSTR, SPLOADOPTIONS) { return Note("dictation"); },
    .SetDictationState =
        [](auto, SPRULESTATE state) { return Note(state == SPRS_ACTIVE ? "on" : "off"); }};

const ISpRecoContextVtbl kContext{
    .SetNotifyWin32Event = [](auto) { return Note("event"); },
    .WaitForNotifyEvent =
        [](auto, DWORD ms) {
            Note("wait " + std::to_string(ms));
            g_Sapi.isPhraseQueued = !g_Sapi.phrases.empty();
            return g_Sapi.isPhraseQueued ? S_OK : S_FALSE;
        },
    .SetInterest =
        [](auto, ULONGLONG notified, ULONGLONG queued) {
            return notified == SPFEI(SPEI_RECOGNITION) && queued == notified ? S_OK : E_INVALIDARG;
        },
    .GetEvents =
        [](auto, ULONG, SPEVENT* event, ULONG* count) {
            *count = std::exchange(g_Sapi.isPhraseQueued, false);
            if (*count == 0) return S_FALSE;
            *event = {.eEventId = SPEI_RECOGNITION, .elParamType = SPET_LPARAM_IS_OBJECT};
            return Give<ISpRecoResult, kResult>(reinterpret_cast<ISpRecoResult**>(&event->lParam));
        },
    .CreateGrammar =
        [](auto, ULONGLONG, ISpRecoGrammar** grammar) {
            return Give<ISpRecoGrammar, kGrammar>(grammar);
        },
    .SetAudioOptions =
        [](auto, SPAUDIOOPTIONS options, const GUID*, const WAVEFORMATEX*) {
            return options == SPAO_RETAIN_AUDIO ? S_OK : E_INVALIDARG;
        }};

// While one exists, this process gets a stand-in for the class.
template <typename Interface, auto& kMethods>
class StandIn {
public:
    explicit StandIn(const CLSID& classId) {
        static IClassFactoryVtbl methods{
            .QueryInterface =
                [](IClassFactory* self, REFIID, void** result) {
                    *result = self;
                    return S_OK;
                },
            .AddRef = [](auto) -> ULONG { return 1; },
            .Release = [](auto) -> ULONG { return 1; },
            .CreateInstance =
                [](auto, IUnknown*, REFIID, void** result) {
                    return Give<Interface, kMethods>(reinterpret_cast<Interface**>(result));
                }};
        static IClassFactory factory{&methods};
        CoRegisterClassObject(classId, reinterpret_cast<IUnknown*>(&factory), CLSCTX_INPROC_SERVER,
                              REGCLS_MULTIPLEUSE, &registration_);
    }
    ~StandIn() { CoRevokeClassObject(registration_); }

private:
    DWORD registration_ = 0;
};

class Speech : public SystemTest {
protected:
    Speech() { g_Sapi = {}; }
    ~Speech() override { EXPECT_EQ(g_Sapi.references, 0); }

    std::string CallsOf(const std::string& source) {
        ExpectClean(source);
        return std::exchange(g_Sapi.log, {});
    }

private:
    StandIn<ISpVoice, kVoice> voice_{CLSID_SpVoice};
    StandIn<ISpObjectTokenCategory, kCategory> category_{CLSID_SpObjectTokenCategory};
    StandIn<ISpRecoContext, kContext> context_{CLSID_SpSharedRecoContext};
};

TEST_F(Speech, SayTakesItsParametersInEitherOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("*")", ""},
        {R"("D")", "find language=407|VendorPreferred, voice, "},
        {R"("e", 95, 40)", "find language=409|VendorPreferred, voice, rate -5, volume 40, "},
        {R"("a=1", "b=2", -10, 100)",
         "find a=1|b=2;VendorPreferred, voice, rate -10, volume 100, "},
        {R"(100, 1, "a=1", "b=2")", "find a=1|b=2;VendorPreferred, voice, rate 0, volume 1, "},
        {R"("", "b=2")", "find |b=2;VendorPreferred, voice, "},
        {R"(110, 0, "*")", "rate 10, "},
        {R"("*", 50, 101)", ""},
        {R"("*", -11, -1)", ""},
    };
    for (const auto& [parameters, calls] : cases) {
        EXPECT_EQ(CallsOf("Say \"K\xE4se\", " + parameters + "\nAssert !Error = 0"),
                  calls + "speak K\xE4se");
    }
    EXPECT_EQ(CallsOf(R"(Say "", "d")"), "");
    g_Sapi.hasVoice = false;
    EXPECT_EQ(CallsOf(R"(Say "x", "a=1")"), "find a=1|VendorPreferred, speak x");
}

TEST_F(Speech, SayPrefersTheLanguageOfTheSystemUnlessToldNotTo) {
    // For this process alone, both roots become a key of its own.
    const std::string name = "Software\\QuodraSpeech" + std::to_string(GetCurrentProcessId());
    RegistryKey own;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, name.c_str(), own.Receive()), ERROR_SUCCESS);
    const auto roots = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
    for (const HKEY root : roots) ASSERT_EQ(RegOverridePredefKey(root, own.Get()), ERROR_SUCCESS);

    EXPECT_EQ(CallsOf(R"(
RegWrite "HKLM\SYSTEM\CurrentControlSet\Control\Nls\Language", "Default", "0411"
Say "a", "@"
RegWrite "HKCU\Software\Microsoft\Speech\Voices", "IgnoreLanguage", 1
Say "b"
Say "c", "@")"),
              "find language=411|VendorPreferred, voice, speak a, "
              "find language=411|VendorPreferred, voice, speak b, speak c");

    for (const HKEY root : roots) RegOverridePredefKey(root, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, name.c_str());
}

TEST_F(Speech, SayTellsThatComCannotBeInitialised) {
    std::thread([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(CallsOf("Say \"x\"\nAssert !Error = 1"), "");
        CoUninitialize();
    }).join();
}

TEST_F(Speech, InputListensUntilAPhraseHasAText) {
    g_Sapi.phrases = {nullptr, L"f\u00FCnf \u20AC"};
    EXPECT_EQ(CallsOf("SpeechInput heard, 700\nAssert heard = \"f\xFCnf \x80\""),
              "event, dictation, on, wait 700, off, on, wait 700, off");
}

TEST_F(Speech, InputIsEmptyAfterATimeOutOrAFailure) {
    const auto callsWith = [&](const std::string& timeout) {
        return CallsOf("heard = \"old\"\nSpeechInput heard, " + timeout + "\nAssert heard = \"\"");
    };
    EXPECT_EQ(callsWith("0"), "event, dictation, on, wait 5000, off");
    EXPECT_EQ(callsWith("60001"), "event, dictation, on, wait 5000, off");
    g_Sapi.failing = "dictation";
    EXPECT_EQ(callsWith("1"), "event, dictation");
}

using SpeechWithoutStandIns = SystemTest;

TEST_F(SpeechWithoutStandIns, RaisesNoError) {
    ExpectClean(R"(Say " ", "Name=Nobody"
Assert !Error = 0
SpeechInput heard, 1
Assert heard = "")");
}

}  // namespace
