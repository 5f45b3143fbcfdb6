// The frame of an editor window. It holds the window's number, under which its place is stored.
#pragma once

#include "ide/framework/mdi_child.h"

class EditorFrame : public MdiChild {
public:
    EditorFrame();

    int Number() const { return number_; }

    // For a console or the Data window that has become an ordinary file.
    void GiveUpFixedNumber();

protected:
    bool OnCreate() override;
    std::string FrameTitle() const override;

private:
    std::string PositionName() const;
    void OnWindowPosChanged(const WindowMessage& message);
    void OnActivated() override;

    int number_ = 0;
};
