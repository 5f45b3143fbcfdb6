// The string scratch area, in which string expressions are joined.
//
// It is used as a stack: a result stays allocated until its statement ends, so no string
// expression ever calls the heap. Macros know its size as the limit of a joined text.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

class StrScratch {
public:
    static constexpr size_t kSize = 4096;

    // Copies of substrings and converted texts leave the last quarter free.
    static constexpr size_t kCopyLimit = 3072;

    char* Top() { return text_ + top_; }
    size_t Used() const { return top_; }
    void DropTo(size_t used) { top_ = used; }
    bool Contains(const char* text) const { return text >= text_ && text < text_ + kSize; }

    // Puts a text and a NUL on top; null if they would pass the limit. The text may lie up there.
    char* Push(std::string_view text, size_t limit = kSize) {
        if (top_ + text.size() >= limit) return nullptr;
        char* copy = Top();
        std::memmove(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        top_ += text.size() + 1;
        return copy;
    }

private:
    size_t top_ = 0;
    alignas(wchar_t) char text_[kSize] = {};
};
