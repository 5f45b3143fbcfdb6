// The pane of the help viewer: a rich edit control in which text of the link colour can be clicked.
#pragma once

#include <vector>

#include "ide/framework/rich_edit_ctrl.h"

class HelpPane : public RichEditControl {
public:
    // `followLink` gets the text of a link that was clicked.
    explicit HelpPane(std::function<void(const std::string&)> followLink);

    void ShowText(const std::string& rtf, POINT scrollPosition = {});

    // Selects the range and scrolls to it.
    void Highlight(CHARRANGE range) const;

private:
    void CollectLinks(CHARRANGE range);
    const CHARRANGE* LinkAt(POINT point) const;
    void OnSetCursor(const WindowMessage& message);
    void OnLButtonDown(const WindowMessage& message);

    std::function<void(const std::string&)> followLink_;
    std::vector<CHARRANGE> links_;
};
