// The error codes of the language.
//
// Macros see these numbers (TryStr and StrExecute hand them out), and the message of a code is
// entry 800 + code of the string table, so they never change.
#pragma once

enum class [[nodiscard]] Error : int{
    None = 0,
    UnknownCommand = 1,
    BadSymbolName = 2,
    LabelRedefined = 3,
    DivideByZero = 4,
    TooManyLoops = 5,
    TooManyGoSubs = 6,
    LineTooLong = 7,
    WrongParameterType = 8,
    NotEnoughParameters = 9,
    TooManyParameters = 10,
    IntegerOverflow = 11,
    ReturnWithoutGoSub = 12,
    OutOfMemory = 13,
    StringOverflow = 14,
    BadBracket = 15,
    NegativeIndex = 16,
    UnknownOperator = 17,
    ParameterOverflow = 18,
    WrongDataType = 19,
    SymbolOutsideMacro = 20,
    MissingControls = 21,
    BadAddress = 22,
    InternalPointer = 23,
    LibraryNotFound = 24,
    LibraryFunctionNotFound = 25,
    EndLoopWithoutLoop = 26,
    MatchingLoopMissing = 27,
    LabelNotFound = 28,
    UnexpectedEnd = 29,
    LoopWithoutEndLoop = 30,
    IfWithoutEndIf = 31,
    TooManyNestedMacros = 32,
    CannotChangeGroupName = 33,
    TooManyDialogs = 34,
    AtSignOutsideCall = 35,
    UndefinedVariable = 36,
    CannotCreateVector = 37,
    BadParameters = 38,
    LogarithmDomain = 39,
    NegativeParameter = 40,
    ExtraCharacters = 41,
    CommaExpected = 42,
    SizesDontFit = 43,
    BadMatrixOperation = 44,
    SingularMatrix = 45,
    BadIndex = 46,
    UndefinedFunction = 47,
    ChainingNeedsBar = 48,
    IllegalChaining = 49,
    Internal = 50,
    ReferenceNeedsVariable = 51,
    TooManyNestedFunctions = 52,
    ReservedFunctionName = 53,
    CannotChangeType = 54,
    AssignmentNotAllowed = 55,
    WrongSeparator = 56,
    AssertionFailed = 57,
    NotADialogControl = 58,
    NotEnoughSpace = 59,
    IllegalInstruction = 60,
    VectorInDialogControl = 61,
    BadExpression = 62,
    TooManyStringLists = 63,
    UnallowedOperator = 64,
    Timeout = 65,
    NotSupported = 66,
    OleCallFailed = 67,
    DllCallFailed = 68,
    OutOfLockedPages = 69,
    ReadCallAgain = 98,  // A call's name has come to mean a library: read it again. Never shown.
    Stopped = 99,        // The run was stopped; never shown.
    InternalArrayOverflow = 100,
};

constexpr bool Failed(Error error) { return error != Error::None; }

// Evaluates an expression of type Error and hands a failure on to the caller.
#define RETURN_IF_FAILED(...)                                                        \
    do {                                                                             \
        if (const Error failure_ = (__VA_ARGS__); Failed(failure_)) return failure_; \
    } while (false)
