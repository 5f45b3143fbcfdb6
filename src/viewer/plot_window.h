// What diagrams and images have in common: a window that comes and goes while they stay.
//
// The window stands alone, owned by the parent, or is a child inside a macro's dialog. The setters
// only note what is wanted; Open makes it so.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

struct DataPoint {
    double x;
    double y;
};

class PlotWindow {
public:
    static bool StartUp(HINSTANCE library);
    static void ShutDown();  // closes every window

    PlotWindow(int number, const std::string& kind);
    PlotWindow(const PlotWindow&) = delete;
    PlotWindow& operator=(const PlotWindow&) = delete;
    virtual ~PlotWindow() = default;

    void SetParent(HWND parent) { wanted_.parent = parent; }
    void SetChild(bool child) { wanted_.child = child; }
    void SetTitle(const char* title);  // null keeps it

    HWND Open();  // still hidden if it is new
    void Place(std::optional<POINT> position, std::optional<SIZE> outerSize);
    void SetClientSize(SIZE size);
    void Show();
    void Repaint();

protected:
    int Number() const { return number_; }
    RECT Client() const;

    virtual void Paint(HDC dc) = 0;
    virtual std::optional<DataPoint> DataAt(POINT point) const = 0;
    virtual void OnHover(DataPoint) const {}

private:
    struct Home {
        HWND parent = nullptr;
        bool child = false;

        friend bool operator==(Home, Home) = default;
    };

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Handle(UINT message, LPARAM lParam);
    void OnClick(LPARAM where, int state) const;

    int number_;
    std::string title_;
    Home wanted_;
    Home home_;
    HWND window_ = nullptr;
};
