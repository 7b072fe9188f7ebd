#pragma once
// What a change of the settings touched, as the settings dialog and the commands that switch
// a setting report it, and what the page on show needs then. The main window follows it in
// one place (TMainFrm::SettingsApply).

#include <cstdint>

struct TSettingsChange {
    bool board = false;        // a whiteboard value (colours, grid lines)
    bool pageLook = false;     // the practice guides or 教室表示 (from the dialog)
    bool toolButtons = false;  // the optional tool buttons (ButtonArray)
    bool toolBarScale = false; // the tool bar's size (ToolBarScale or 教室表示)
    bool classroom = false;    // 教室表示 switched by its command
    bool orderCheck = false;   // the stroke-order check switched
    bool orderModel = false;   // the model strokes switched
};

// Which page a change draws again: the whiteboard when one of its values changed while it is
// on show, else the page on show when its look changed.
enum class TPageRedraw : uint8_t { None, WhiteBoard, Page };

inline TPageRedraw PageRedrawOf(const TSettingsChange& change, bool whiteShown) {
    if (change.board && whiteShown) return TPageRedraw::WhiteBoard;
    if (change.pageLook) return TPageRedraw::Page;
    return TPageRedraw::None;
}
