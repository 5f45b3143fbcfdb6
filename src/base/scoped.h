// Two ways to have something undone when a scope is left, however it is left.
#pragma once

#include <type_traits>
#include <utility>

// Runs a function at the end of the scope.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action_(); }

private:
    Action action_;
};

// Gives a variable back the value that it has now, and optionally another one meanwhile.
template <typename T>
class ScopedValue {
public:
    explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
    ScopedValue(T& variable, std::type_identity_t<T> meanwhile)
        : variable_(variable), saved_(std::exchange(variable, std::move(meanwhile))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};
