// The watch window's output box, its options, and what picking an entry of the list does.
#pragma once

#include "dialogs/display/output_box.h"
#include "dialogs/engine/dialog_slot.h"
#include "dialogs/watch/macro_lists.h"
#include "dialogs/watch/watch_controls.h"

class WatchOutput : public OutputBox {
public:
    explicit WatchOutput(DialogSlot& slot) : slot_(slot) {}

    ComboBox Input() const { return ComboBox(slot_.Control(kWatchInputBox)); }
    ComboBox Output() const { return ComboBox(slot_.Control(kWatchOutputBox)); }
    bool IsSet(WatchOption option) const;

    // With the keys that are held. The second is for the buttons Data and Mem.
    Flags<Display> ValueFlags() const;
    Flags<Display> ReportFlags() const;

    Flags<Display> CurrentFlags() const override;
    void FollowSwitches(Flags<Display> flags) override;
    void SetText(const std::string& text) override { Output().SetText(text); }
    void ShowItems(std::span<const std::string> items, Flags<Display> flags) override;
    void ShowMembers(double object, std::span<const std::string> members,
                     Flags<Display> flags) override;

    void ShowCallStack();
    void ShowLabelList(bool withJumps);
    void ShowVariables();
    void ForgetList() { entries_.clear(); }

    void OnSelection();

private:
    enum class Content { Items, CallStack, Labels, Variables };

    Flags<Display> PrecisionFlags() const;
    void Show(Content content, ListEntries entries, Flags<Display> flags = {});
    void GoToCall(size_t index) const;

    DialogSlot& slot_;
    Content content_ = Content::Items;
    ListEntries entries_;
    std::string owner_;  // "point." while the variables are the members of that object.
};
