// Speaks and listens through the speech API of Windows (SAPI 5).
//
// A computer without a voice or a microphone is nothing unusual, so neither built-in ever fails:
// the one stays silent and the other hears nothing.

#include "platform/system/com.h"

#include <sapi.h>

#include "base/ascii.h"
#include "base/numbers/number_text.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "platform/system/registry.h"
#include "platform/wide_text.h"
#include "services/builtins.h"

namespace {

// A macro thread has not initialised COM yet.
class ComSession {
public:
    ComSession() = default;
    ComSession(const ComSession&) = delete;
    ComSession& operator=(const ComSession&) = delete;
    ~ComSession() {
        if (isOpen_) CoUninitialize();
    }

    explicit operator bool() const { return isOpen_; }

private:
    const bool isOpen_ = SUCCEEDED(CoInitialize(nullptr));
};

template <typename Interface>
ComPtr<Interface> CreateObject(REFCLSID classId) {
    ComPtr<Interface> object;
    CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_PPV_ARGS(object.Receive()));
    return object;
}

// Speaking.

struct Utterance {
    std::string text;
    int32_t rate = 0;
    int32_t volume = 0;
    std::string required;  // Attributes of the voice.
    std::string optional;
};

// What is required of a voice if the macro does not say. Looked up when it is first needed.
std::optional<std::string> g_SystemVoiceAttributes;

std::string ReadSystemVoiceAttributes() {
    RegistryValue language, ignore;
    ReadRegValue(R"(HKLM\SYSTEM\CurrentControlSet\Control\Nls\Language)", "Default", language);
    ReadRegValue(R"(HKCU\Software\Microsoft\Speech\Voices)", "IgnoreLanguage", ignore);

    // This drops the leading zeros. An id with a letter in it finds no voice, so the default
    // speaks.
    const int32_t id = ParseDecimalInt(language.data).value;
    return id > 0 && ignore.AsInteger() <= 0 ? "language=" + std::to_string(id) : "";
}

std::string RequiredAttributes(const Utterance& utterance) {
    const std::string& given = utterance.required;
    if (given == "*") return "";
    if (EqualsNoCase(given, "d")) return "language=407";
    if (EqualsNoCase(given, "e")) return "language=409";
    if (given == "@") {
        g_SystemVoiceAttributes.reset();
    } else if (!given.empty()) {
        return given;
    }
    if (!utterance.optional.empty()) return "";
    if (!g_SystemVoiceAttributes) g_SystemVoiceAttributes = ReadSystemVoiceAttributes();
    return *g_SystemVoiceAttributes;
}

// SAPI lists the voices that have the required attributes, ordered by the optional ones.
ComPtr<ISpObjectToken> FindBestVoice(const std::string& required, std::string optional) {
    if (required.empty() && optional.empty()) return {};
    optional += optional.empty() ? "VendorPreferred" : ";VendorPreferred";

    const auto category = CreateObject<ISpObjectTokenCategory>(CLSID_SpObjectTokenCategory);
    ComPtr<IEnumSpObjectTokens> voices;
    ComPtr<ISpObjectToken> best;
    if (category && SUCCEEDED(category.Get()->SetId(SPCAT_VOICES, FALSE)) &&
        SUCCEEDED(category.Get()->EnumTokens(AnsiToWide(required).c_str(),
                                             AnsiToWide(optional).c_str(), voices.Receive()))) {
        voices.Get()->Next(1, best.Receive(), nullptr);
    }
    return best;
}

// Since 0 leaves the user's own setting alone, a rate can also be given as its sum with 100.
void ApplyRate(ISpVoice& voice, int32_t rate) {
    constexpr int32_t kFastest = 10, kOffset = 100;
    const int32_t step = rate > kFastest ? rate - kOffset : rate;
    if (rate != 0 && step >= -kFastest && step <= kFastest) voice.SetRate(step);
}

void Speak(const Utterance& utterance) {
    constexpr int32_t kLoudest = 100;
    const auto voice = CreateObject<ISpVoice>(CLSID_SpVoice);
    if (!voice) return;
    if (const auto token = FindBestVoice(utterance.required, utterance.optional)) {
        voice.Get()->SetVoice(token.Get());
    }
    ApplyRate(*voice.Get(), utterance.rate);
    if (utterance.volume > 0 && utterance.volume <= kLoudest)
        voice.Get()->SetVolume(utterance.volume);
    voice.Get()->Speak(AnsiToWide(utterance.text).c_str(), SPF_DEFAULT, nullptr);
}

Utterance UtteranceOf(const Invocation& invocation) {
    const auto textAt = [&](int k) { return invocation.IsText(k) ? invocation.Text(k) : ""; };
    if (!invocation.IsText(1))
        return {invocation.Text(0), invocation.Int(1), invocation.Int(2), textAt(3), textAt(4)};
    const int rate = invocation.IsText(2) ? 3 : 2;
    return {invocation.Text(0), invocation.Int(rate), invocation.Int(rate + 1), invocation.Text(1),
            textAt(2)};
}

// Say text [, required [, optional]] [, rate [, volume]]
// Say text, rate [, volume [, required [, optional]]]
Error Say(Invocation& invocation) {
    constexpr uint32_t kNoCom = 1;
    Utterance utterance = UtteranceOf(invocation);
    utterance.required = RequiredAttributes(utterance);
    invocation.Cells().oleError = 0;
    if (utterance.text.empty()) return Error::None;

    if (const ComSession com; com) {
        Speak(utterance);
    } else {
        invocation.Cells().oleError = kNoCom;
    }
    return Error::None;
}

// Listening.

ComPtr<ISpRecoGrammar> PrepareDictation(ISpRecoContext& context) {
    constexpr ULONGLONG kEvents = SPFEI(SPEI_RECOGNITION);
    ComPtr<ISpRecoGrammar> grammar;
    const bool ready = SUCCEEDED(context.SetNotifyWin32Event()) &&
                       SUCCEEDED(context.SetInterest(kEvents, kEvents)) &&
                       SUCCEEDED(context.SetAudioOptions(SPAO_RETAIN_AUDIO, nullptr, nullptr)) &&
                       SUCCEEDED(context.CreateGrammar(0, grammar.Receive())) &&
                       SUCCEEDED(grammar.Get()->LoadDictation(nullptr, SPLO_STATIC));
    if (!ready) grammar.Reset();
    return grammar;
}

// The context queues no other events than recognitions, each of which owns its result.
ComPtr<ISpRecoResult> WaitForRecognition(ISpRecoContext& context, DWORD timeoutMs) {
    SPEVENT event{};
    ULONG count = 0;
    while (SUCCEEDED(context.GetEvents(1, &event, &count))) {
        if (count > 0) return ComPtr<ISpRecoResult>(reinterpret_cast<ISpRecoResult*>(event.lParam));
        if (context.WaitForNotifyEvent(timeoutMs) != S_OK) break;
    }
    return {};
}

std::optional<std::string> TextOfPhrase(ISpRecoResult& phrase) {
    UniqueHandle<wchar_t*, CoTaskMemFree> text;
    phrase.GetText(SP_GETWHOLEPHRASE, SP_GETWHOLEPHRASE, TRUE, text.Receive(), nullptr);
    return text ? std::optional(ToCodePage(text.Get(), CP_ACP)) : std::nullopt;
}

std::string ListenForPhrase(DWORD timeoutMs) {
    const ComSession com;
    if (!com) return {};
    const auto context = CreateObject<ISpRecoContext>(CLSID_SpSharedRecoContext);
    if (!context) return {};

    const auto grammar = PrepareDictation(*context.Get());
    while (grammar && SUCCEEDED(grammar.Get()->SetDictationState(SPRS_ACTIVE))) {
        const auto phrase = WaitForRecognition(*context.Get(), timeoutMs);
        grammar.Get()->SetDictationState(SPRS_INACTIVE);
        if (!phrase) break;
        if (const auto text = TextOfPhrase(*phrase.Get())) return *text;
    }
    return {};
}

// SpeechInput string [, time-out in milliseconds]
Error SpeechInput(Invocation& invocation) {
    constexpr int32_t kUsualWaitMs = 5000, kLongestWaitMs = 60000;
    const int32_t wanted = invocation.Int(1);
    return invocation.SetText(
        0, ListenForPhrase(wanted >= 1 && wanted <= kLongestWaitMs ? wanted : kUsualWaitMs));
}

constexpr Builtin kSpeechBuiltins[] = {
    {Command::Say, Say},
    {Command::SpeechInput, SpeechInput},
};

}  // namespace

void RegisterSpeechBuiltins() { RegisterBuiltins(kSpeechBuiltins); }
