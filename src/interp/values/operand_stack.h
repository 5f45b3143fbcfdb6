// The operands of the compiled lines that one thread runs (cache/line_code.h).
//
// A slot holds a number, or a text. A text that the code made (a formatted number, a join) lies in
// the stack's own text room, in the order of the slots, so that popping its slot gives the room
// back; a text that lies elsewhere already (a constant of the code, a string variable's value) is
// only pointed at, since nothing can change it before the statement that read it ends. The room
// is made in blocks, each at the most that a statement may keep in it, and a block never moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class OperandStack {
public:
    // How much text the statements that run one inside the other may keep here together.
    static constexpr size_t kTextRoom = 1536;
    static constexpr int kSlots = 256;

    struct Slot {
        union {
            double number;
            size_t roomBefore;  // Of a text in the room: where the room ended before it.
        };
        const char* text;  // Null for a number.
    };

    int Height() const { return height_; }
    // Of the block that the statement's texts go to.
    size_t RoomUsed() const { return roomTop_ % kRoomSize; }
    bool HasRoomFor(int slots) const { return height_ + slots <= capacity_; }

    // The operands of lines that wait for calls stay on the stack while the calls run, so a deep
    // recursion needs more slots than one statement. A slot is found by its height, never kept
    // by its address across a step, so the slots may move; the text room never does.
    void MakeRoomFor(int slots) {
        if (!HasRoomFor(slots)) [[unlikely]]
            Grow(slots);
    }

    // The slot at this height, also one just popped.
    const Slot& At(int height) const { return slots_[height]; }

    void PushNumber(double number) { slots_[height_++] = {{number}, nullptr}; }
    double PopNumber() { return slots_[--height_].number; }
    double& TopNumber() { return slots_[height_ - 1].number; }

    // A text that is kept elsewhere until the statement ends.
    void PushOutside(const char* text) {
        Slot& slot = slots_[height_++];
        slot.roomBefore = roomTop_;
        slot.text = text;
    }

    // Copies the text and a NUL into the room. False if they would pass `limit`.
    bool PushCopy(std::string_view text, size_t limit) {
        if (RoomUsed() + text.size() >= limit) return false;
        char* copy = FreeRoom();
        std::memmove(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        PushOutside(copy);
        roomTop_ += text.size() + 1;
        return true;
    }

    // Whether the text lies in the room, where nothing but the stack writes.
    bool HoldsInRoom(const char* text) const {
        return std::ranges::any_of(blocks_, [text](const std::unique_ptr<char[]>& block) {
            return text >= block.get() && text < block.get() + kRoomSize;
        });
    }

    // The texts of a line that waits for a call stay where they are while the body runs, whose
    // statements take a block of their own: so the room grows with the depth of the calls, and
    // no text moves.
    void LeaveBlockToWaitingLine() {
        if (RoomUsed() == 0) return;
        const size_t block = roomTop_ / kRoomSize + 1;
        if (block == blocks_.size()) blocks_.push_back(std::make_unique<char[]>(kRoomSize));
        roomTop_ = block * kRoomSize;
    }

    // The text on top, copied into the room if it lies elsewhere. False if it would pass `limit`.
    bool KeepTopInRoom(size_t limit) {
        const char* text = Below(0).text;
        if (HoldsInRoom(text)) return true;
        --height_;
        return PushCopy(text, limit) || (PushOutside(text), false);
    }

    // The slot `depth` places below the top, 0 for the top.
    const Slot& Below(int depth) const { return slots_[height_ - 1 - depth]; }

    // Drops the slots above `height`, with whatever of the room their texts took.
    void DropTo(int height) {
        for (int k = height; k < height_; ++k) {
            if (slots_[k].text) {
                roomTop_ = slots_[k].roomBefore;
                break;
            }
        }
        height_ = height;
    }

    // Drops `count` texts from the top, which `joined` replaces, all in the room below them.
    // `joined` may lie in the room above them; false if it would pass `limit`.
    bool ReplaceByText(int count, std::string_view joined, size_t limit) {
        DropTo(height_ - count);
        return PushCopy(joined, limit);
    }

    char* FreeRoom() { return blocks_[roomTop_ / kRoomSize].get() + RoomUsed(); }
    static constexpr size_t kRoomSize = 2 * kTextRoom + 2;

private:
    static std::vector<std::unique_ptr<char[]>> OneBlock() {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.push_back(std::make_unique<char[]>(kRoomSize));
        return blocks;
    }

    // Out of the way of the code that runs every statement.
    [[gnu::noinline]] void Grow(int slots) {
        const int capacity = std::max(2 * capacity_, height_ + slots);
        auto moved = std::make_unique<Slot[]>(capacity);
        std::copy_n(slots_.get(), height_, moved.get());
        slots_ = std::move(moved);
        capacity_ = capacity;
    }

    std::unique_ptr<Slot[]> slots_ = std::make_unique<Slot[]>(kSlots);
    std::vector<std::unique_ptr<char[]>> blocks_ = OneBlock();
    int capacity_ = kSlots;
    int height_ = 0;
    size_t roomTop_ = 0;  // Counted over the blocks one behind the other.
};
