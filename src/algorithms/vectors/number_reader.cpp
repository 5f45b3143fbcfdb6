#include "algorithms/vectors/number_reader.h"

#include "algorithms/vectors/number_tokens.h"
#include "base/ascii.h"

namespace {

constexpr char kEnd = '\0';
constexpr char kRowEnd = '\r';
constexpr char kCellEnd = '\t';

size_t FirstDataLine(std::string_view text) {
    for (size_t line = 0; line < text.size();) {
        const size_t first = text.find_first_not_of(" \t", line);
        if (first != text.npos && (IsDigit(text[first]) || text[first] == '-')) return line;
        line = text.find_first_not_of("\r\n", text.find_first_of("\r\n", line));
    }
    return 0;
}

class NumberReader {
public:
    NumberReader(std::string_view text, const ReadRequest& request)
        : text_(text.substr(0, text.find(kEnd))),
          request_(request),
          syntax_{request.type, Has(ReadOption::DecimalComma)},
          at_(Has(ReadOption::SkipHeader) ? FirstDataLine(text_) : 0),
          toSkip_(request.skipFirst) {}

    NumberList Read() && {
        while (!IsFull() && Step()) {
        }
        if (AwaitsImaginaryPart()) Store(0);
        list_.end = at_;
        return std::move(list_);
    }

private:
    bool Has(ReadOption option) const { return request_.options.Has(option); }
    bool IsComplex() const { return request_.type == ElemType::ComplexMatrix; }
    bool AwaitsImaginaryPart() const { return IsComplex() && list_.values.size() % 2 != 0; }
    bool IsFull() const {
        return request_.maxCount > 0 && std::ssize(list_.values) >= request_.maxCount;
    }
    char Peek() const { return at_ < text_.size() ? text_[at_] : kEnd; }
    char RawChar() { return at_ < text_.size() ? text_[at_++] : kEnd; }

    // Tags vanish, except that those which close a row or a cell read as CR and tab. From the first
    // tag on, the layout of the HTML source vanishes too.
    char HtmlReadChar() {
        for (;;) {
            const char c = RawChar();
            if (sawTag_ && (c == '\t' || c == '\n' || c == '\r')) continue;
            if (c != '<') return c;

            const std::string_view tag = text_.substr(at_);
            at_ = std::min(text_.find('>', at_), text_.size() - 1) + 1;
            sawTag_ = true;
            if (tag.starts_with("/tr>")) return kRowEnd;
            if (tag.starts_with("/td>")) return kCellEnd;
        }
    }

    // Deals with the next character. Returns false when reading is over.
    bool Step() {
        const char c = Has(ReadOption::Html) ? HtmlReadChar() : RawChar();
        if (c == kEnd) return false;
        if (BeginsNumber(c) || (IsComplex() && c == 'I')) {
            ReadField();
        } else if (c == kRowEnd && Has(ReadOption::Rows)) {
            Pass(c);
        } else if (Has(ReadOption::StopAtText) && !IsBlank(c)) {
            --at_;
            return false;
        } else if (!cellBegins_ || c == kRowEnd) {
            Pass(c);
        } else if (c == kCellEnd) {
            Offer({}, c);  // An empty cell keeps its column.
        } else if (c != ' ') {
            ReadField();
        }
        return true;
    }

    // Reads what begins with the character that was just scanned.
    void ReadField() {
        const std::string_view field = text_.substr(--at_);
        ComplexPart part;
        if (IsComplex() && (BeginsNumber(field.front()) || field.front() == 'I')) {
            part = ReadComplexPart(field, syntax_);
            joinsPrevious_ = IsJoinedBySign();
        } else {
            part = {Has(ReadOption::Html) ? ReadHtmlField(field, syntax_)
                                          : ReadNumberToken(field, syntax_)};
        }
        at_ += part.length;
        fieldEnd_ = at_;
        Offer(part, ReadSeparator());
    }

    // As in "1 + 2*I", "1 - 2*I" and "1-2*I", but not in the two numbers "1 -2*I".
    bool IsJoinedBySign() const {
        const std::string_view before = text_.substr(0, at_);
        return before.ends_with('+') || before.ends_with("+ ") || at_ == fieldEnd_ ||
               text_.substr(at_).starts_with("- ");
    }

    char ReadSeparator() {
        if (IsComplex() && Peek() == '-') return '-';  // Stays, as the sign of the next part.
        return Has(ReadOption::Html) && Peek() == '<' ? HtmlReadChar() : RawChar();
    }

    void Offer(const ComplexPart& part, char separator) {
        const char required = request_.separator;
        list_.droppedLast =
            required != 0 && required != separator && !(required == kRowEnd && separator == kEnd);
        if (!list_.droppedLast) Accept(part);
        Pass(separator);
    }

    void Accept(const ComplexPart& part) {
        if (toSkip_ > 0) {
            --toSkip_;
            return;
        }
        if (Has(ReadOption::Rows) && request_.rowWidth > 0 && inRow_ >= request_.rowWidth) return;
        if (AwaitsImaginaryPart() && !(part.isImaginary && joinsPrevious_)) Store(0);
        if (part.isImaginary && !AwaitsImaginaryPart()) Store(0);
        Store(part.value);
        if (!Has(ReadOption::Rows)) toSkip_ = request_.skipBetween;
    }

    void Store(double value) {
        ++inRow_;
        if (!IsFull()) list_.values.push_back(value);
    }

    // Takes note of a character that is not part of a number.
    void Pass(char c) {
        cellBegins_ = Has(ReadOption::Html) && c == kCellEnd && inRow_ > 0;
        if (c != kRowEnd) return;
        if (Has(ReadOption::Rows)) {
            while (Has(ReadOption::PadRows) && inRow_ < request_.rowWidth && !IsFull()) Store(0);
            toSkip_ = request_.skipFirst;
            if (Peek() == '\n') ++at_;
        }
        inRow_ = 0;
    }

    const std::string_view text_;
    const ReadRequest request_;
    const NumberSyntax syntax_;
    size_t at_;
    int64_t toSkip_;

    NumberList list_;
    int64_t inRow_ = 0;
    size_t fieldEnd_ = 0;
    bool joinsPrevious_ = false;
    bool sawTag_ = false;
    bool cellBegins_ = false;
};

}  // namespace

NumberList ReadNumbers(std::string_view text, const ReadRequest& request) {
    return NumberReader(text, request).Read();
}
