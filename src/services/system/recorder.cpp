// Records the inputs of a run and feeds them back to a later one, so that what happened once can be
// made to happen again under the debugger.
//
// The inputs are key polls, random draws and the values of TestValue. A replay answers the polls
// from the recording and starts the generator where it stood; everything else it only compares, to
// find the first place at which the two runs part.

#include "base/numbers/convert.h"
#include "interp/builtins/maths/random_numbers.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/scopes.h"
#include "interp/run/error_report.h"
#include "services/builtins.h"
#include "services/system/recording.h"

namespace {

enum class RecordFlag : uint32_t {
    Record = 0x01,
    Replay = 0x02,
    StopAfterCount = 0x10,
    Keys = 0x100,
    Draws = 0x200,
    TestValues = 0x400,
    LineMap = 0x1000,
    AnyLine = 0x2000,
};
DECLARE_FLAGS(RecordFlag);

constexpr auto kModeBits = Flags<RecordFlag>::FromBits(0x07);
constexpr auto kInputBits = Flags<RecordFlag>::FromBits(0xFF00);

// An entry of the line map is a line's offset in units of this many characters.
constexpr int kLineMapUnit = 16;

Flags<RecordFlag> g_RecordFlags;

struct Session {
    Recording recording;
    VarRef lineMap;
    size_t replayed = 0;

    // A macro polls the keyboard far more often than a key is down. So the polls that find none are
    // only counted, in the record of the poll that ends their run.
    size_t keyRun = 0;       // The number of that record.
    uint32_t idlePolls = 0;  // So far; in a replay, those still to come.
} g_Session;

void SetRecordFlags(Flags<RecordFlag> flags);

bool IsInMode(RecordFlag mode) {
    return (g_RecordFlags & kModeBits) == mode && g_Session.recording.Header();
}

void StopAndSave(ResultCells& cells) {
    if (IsInMode(RecordFlag::Record)) SetIoStatus(cells, g_Session.recording.Save(cells));
    SetRecordFlags({});
}

// No macro is left to hold a context.
void StopAndSaveAtRunEnd() { StopAndSave(g_Run.cells); }

// Where the draw is noted that begins with this word of the generator. Null without a usable map.
uint16_t* LineMapEntry(uint32_t randomWord) {
    constexpr size_t kFewestEntries = 65536;
    VectorBlock* map = g_Session.lineMap.Vector();
    if (!map || !g_RecordFlags.Has(RecordFlag::LineMap)) return nullptr;
    const bool hasItsType = map->elemType == ElemType::UInt16 ||
                            (map->elemType == ElemType::Int16 && IsInMode(RecordFlag::Replay));
    const auto entries = map->Elements<uint16_t>();
    if (!hasItsType || entries.size() < kFewestEntries) return nullptr;
    return &entries[randomWord % entries.size()];
}

// The place in the line map of the line that the context executes.
uint16_t MapEntryOfLine(const MacroContext& context) {
    return context.place.lineOffset / kLineMapUnit;
}

// Recording.

// A recording with a gap would be worthless, so without memory it ends here.
void Append(const InputRecord& record) {
    if (const Error error = g_Session.recording.Append(record); Failed(error)) {
        StopAndSave(g_Run.cells);
        ReportMacroError(error);
    }
}

void RecordKeyPoll(uint32_t state, uint32_t key) {
    constexpr uint32_t kFirstPollMark = 0xAF00;
    const auto records = g_Session.recording.Records();
    if (g_Session.idlePolls == 0) {
        g_Session.keyRun = records.size();
        Append({InputKind::KeyPolls, 0, key, state | kFirstPollMark});
    } else if (state != 0 && g_Session.keyRun < records.size()) {
        records[g_Session.keyRun] = {InputKind::KeyPolls, g_Session.idlePolls, key, state};
    }
    g_Session.idlePolls = state != 0 ? 0 : g_Session.idlePolls + 1;
}

void RecordValues(const MacroContext& context, InputKind kind, uint32_t first, uint32_t second) {
    Append({kind, static_cast<uint32_t>(context.place.lineOffset), first, second});
}

// Replaying.

enum class Difference { Event, Key, Value, Line };

std::string Describe(Difference difference, InputKind kind) {
    const bool isDraw = kind == InputKind::RandomDraw;
    switch (difference) {
        case Difference::Event: return "Wrong Event";
        case Difference::Key: return "Wrong Key";
        case Difference::Value: return isDraw ? "Wrong Random Value" : "Wrong TestValue";
        default: return isDraw ? "Wrong Random Line Number" : "Wrong TestValue Line Number";
    }
}

// Without an editor there are no line numbers, only offsets.
int LineOrOffset(int offset) {
    const SourceEditor* editor = g_Run.editor.Get();
    return editor ? editor->LineOfOffset(offset) : offset;
}

// One input of the run that is being replayed.
class ReplayedInput {
public:
    ReplayedInput(const MacroContext& context, InputKind kind) : context_(context), kind_(kind) {
        if (g_RecordFlags.Has(RecordFlag::StopAfterCount) &&
            replayedBefore_ >= g_Session.recording.Header()->stopAfter) {
            g_Run.RequestStop();
        }
    }

    bool IsKeyDown(uint32_t key) const {
        if (g_Session.idlePolls > 0) {
            --g_Session.idlePolls;
        } else if (const auto record = TakeRecord()) {
            g_Session.keyRun = replayedBefore_;
            g_Session.idlePolls = record->place;
        } else {
            return false;
        }
        const auto records = g_Session.recording.Records();
        if (g_Session.idlePolls > 0 || g_Session.keyRun >= records.size()) return false;
        const uint32_t recordedKey = records[g_Session.keyRun].first;
        return key == recordedKey || ReportRecordDiscrepancy(Difference::Key, key, recordedKey);
    }

    // The first value as it was recorded; nothing if the replay has gone astray or is over.
    std::optional<uint32_t> CompareValues(uint32_t first, uint32_t second) const {
        const auto record = TakeRecord();
        if (!record || !CheckLine(record->place)) return std::nullopt;
        if (kind_ == InputKind::FedBackValue) first = record->first;
        if (first == record->first && second == record->second) return first;
        ReportRecordDiscrepancy(Difference::Value, first, record->first);
        return std::nullopt;
    }

    void CheckDraw(RandomState words) const {
        if (g_RecordFlags.Has(RecordFlag::Draws)) {
            if (!CompareValues(words.value, words.carry)) return;
        } else if (g_Session.idlePolls == 0 && EndIfUsedUp()) {
            return;
        }
        if (const uint16_t* entry = LineMapEntry(words.value);
            entry && *entry != MapEntryOfLine(context_)) {
            ReportWrongLine(*entry * kLineMapUnit + kLineMapUnit / 2);
        }
    }

private:
    static bool EndIfUsedUp() {
        if (g_Session.replayed < g_Session.recording.Records().size()) return false;
        SetRecordFlags({});
        return true;
    }

    std::optional<InputRecord> TakeRecord() const {
        if (EndIfUsedUp()) return std::nullopt;
        const InputRecord record = g_Session.recording.Records()[g_Session.replayed++];
        if (record.kind == kind_) return record;

        const auto recordedKind = static_cast<int32_t>(record.kind);
        if (kind_ == InputKind::KeyPolls) {
            ReportRecordDiscrepancy(Difference::Event, static_cast<int32_t>(kind_), recordedKind);
        } else {
            ReportRecordDiscrepancy(Difference::Event, recordedKind,
                                    g_Run.editor.Get() ? LineOrOffset(record.place) : 0);
        }
        return std::nullopt;
    }

    // Small edits of the macro must not spoil its recordings.
    bool CheckLine(int32_t recordedOffset) const {
        constexpr int64_t kToleratedShift = 128;
        return g_RecordFlags.Has(RecordFlag::AnyLine) ||
               std::abs(int64_t{recordedOffset} - context_.place.lineOffset) <= kToleratedShift ||
               ReportWrongLine(recordedOffset);
    }

    bool ReportWrongLine(int recordedOffset) const {
        return ReportRecordDiscrepancy(Difference::Line, LineOrOffset(context_.place.lineOffset),
                                       LineOrOffset(recordedOffset));
    }

    // Gives false. A draw in another line is still the right draw, so only that replay goes on.
    bool ReportRecordDiscrepancy(Difference difference, int32_t x, int32_t y) const {
        using std::to_string;
        const std::string text = "Record Discrepancy " + to_string(static_cast<int>(kind_)) + ": " +
                                 Describe(difference, kind_) + " (" + to_string(x) + ", " +
                                 to_string(y) + ") [" + to_string(replayedBefore_) + "]";
        if (difference != Difference::Line || kind_ != InputKind::RandomDraw) SetRecordFlags({});
        const bool isIde = g_Host->IsIde();
        g_Host->ShowBox(GetActiveWindow(), text, isIde ? "Quodra" : "",
                        isIde ? MB_ICONEXCLAMATION : MB_OK);
        g_Run.RequestStop();
        return false;
    }

    const MacroContext& context_;
    const InputKind kind_;
    const int64_t replayedBefore_ = g_Session.replayed;
};

// The three inputs.

uint32_t OnKeyPoll(const MacroContext& context, uint32_t state, int key) {
    if (IsInMode(RecordFlag::Replay)) {
        return ReplayedInput(context, InputKind::KeyPolls).IsKeyDown(key);
    }
    if (IsInMode(RecordFlag::Record)) RecordKeyPoll(state, key);
    return state;
}

void OnRandomDraw(const MacroContext& context) {
    const RandomState words = RandomWords();
    if (IsInMode(RecordFlag::Replay)) {
        return ReplayedInput(context, InputKind::RandomDraw).CheckDraw(words);
    }
    if (!IsInMode(RecordFlag::Record)) return;
    if (uint16_t* entry = LineMapEntry(words.value)) *entry = MapEntryOfLine(context);
    if (g_RecordFlags.Has(RecordFlag::Draws)) {
        RecordValues(context, InputKind::RandomDraw, words.value, words.carry);
    }
}

// TestValue value [, second value [, variable]]
Error TestValue(Invocation& invocation) {
    if (!g_RecordFlags.Has(RecordFlag::TestValues)) return Error::None;
    const InputKind kind =
        invocation.IsVariable(2) ? InputKind::FedBackValue : InputKind::CheckedValue;
    uint32_t value =
        invocation.IsVariable(2) ? TruncToUInt64(invocation.Number(2)) : invocation.UInt32(0);
    if (IsInMode(RecordFlag::Replay)) {
        value = ReplayedInput(invocation.context, kind)
                    .CompareValues(value, invocation.UInt32(1))
                    .value_or(0);
    } else if (IsInMode(RecordFlag::Record)) {
        RecordValues(invocation.context, kind, value, invocation.UInt32(1));
    }
    invocation.SetNumber(2, value);
    return Error::None;
}

// Starting and stopping.

void SetRecordFlags(Flags<RecordFlag> flags) {
    g_RecordFlags = flags;
    g_Hooks.recordKeyState = flags.Has(RecordFlag::Keys) ? OnKeyPoll : nullptr;
    g_Hooks.beforeRandomDraw =
        flags.Any(RecordFlag::Draws | RecordFlag::LineMap) ? OnRandomDraw : nullptr;
}

Error FindRecording(MacroContext& context, Recording& recording) {
    VarRef variable;
    const LookUp asVector{.kind = VarKind::Object, .create = true};
    RETURN_IF_FAILED(FindOrCreateVar(context, "__vRecordInput__", asVector, variable));
    recording = Recording(variable);
    return Error::None;
}

Error StartSession(Invocation& invocation, Flags<RecordFlag> flags) {
    const std::string fileName = invocation.Text(1);  // Before a new variable moves it.
    g_Session = {.lineMap = invocation.Variable(3)};
    Recording& recording = g_Session.recording;
    RETURN_IF_FAILED(FindRecording(invocation.context, recording));
    if (!recording.Variable().Vector()) return Error::None;

    if (flags.Has(RecordFlag::Record)) {
        RETURN_IF_FAILED(recording.Begin(fileName));
        MakeRandomRepeatable();
        recording.Header()->randomWords = RandomWords();
    } else {
        IoStatus status;
        RETURN_IF_FAILED(recording.Load(fileName, status, invocation.Cells()));
        SetIoStatus(invocation.Cells(), status);
        if (status != IoStatus::Ok) return Error::None;
        RepeatRandomFrom(recording.Header()->randomWords);
        recording.Header()->stopAfter = invocation.Int(2);
    }
    recording.Header()->hasLineMap = g_Session.lineMap.Exists();
    SetRecordFlags(flags.Any(kInputBits) ? flags : flags | RecordFlag::Keys);
    return Error::None;
}

// SetRecordInput flags [, file [, count [, line map]]]
Error SetRecordInput(Invocation& invocation) {
    constexpr int32_t kStop = -1, kFindVariableAgain = -2;
    const int32_t request = invocation.Int(0);
    if (request == kStop) StopAndSave(invocation.Cells());
    if (request == kFindVariableAgain && !g_RecordFlags.Empty() &&
        !g_Session.recording.Variable().Exists()) {
        return FindRecording(invocation.context, g_Session.recording);
    }
    if (request < 0) return Error::None;

    const auto flags = invocation.Options<RecordFlag>(0);
    const auto mode = flags & kModeBits;
    const bool starts = mode == RecordFlag::Record || mode == RecordFlag::Replay;
    SetRecordFlags(starts ? Flags<RecordFlag>() : flags);
    return starts ? StartSession(invocation, flags) : Error::None;
}

// A recording that a called macro has begun is about to vanish with that macro's variables.
void OnCalleeEnded(MacroContext& callee) {
    const bool ownsRecording = g_Session.recording.Variable().Table() == callee.locals.get();
    if (ownsRecording && !callee.flags.Has(ContextFlag::SharesLocals))
        StopAndSave(callee.run->cells);
}

constexpr Builtin kRecorderBuiltins[] = {
    {Command::SetRecordInput, SetRecordInput},
    {Command::TestValue, TestValue},
};

}  // namespace

void RegisterRecorderBuiltins() {
    RegisterBuiltins(kRecorderBuiltins);
    g_Lifecycle.calleeEnded.Add(OnCalleeEnded);
    g_Lifecycle.stopRecording.Add(StopAndSaveAtRunEnd);
}
