#pragma once
// The program's persistent settings as module-level values, known by their storage key
// names. Their keys, stores, built-in defaults and limits are rows of settings/SettingsTable.
// They start with the built-in defaults; the settings store overwrites them at start-up and
// writes them back when the settings dialog is confirmed.

#include <QString>
#include <array>
#include <cstdint>

// Application settings (section "System").
extern bool StartMaximize;
extern bool StartOrder;
extern QString TextFont;
extern bool EndNumber;
extern QString ButtonArray;
extern int32_t SaveFileType; // 0 JPEG, 1 BMP, 2 PNG
extern int32_t JPEGQuality;  // 1..100
// Closing the window with strokes not in a saved lesson file asks first.
extern bool ExitConfirm;
extern bool OrderCheck;      // the stroke-order check is on
extern bool OrderModel;      // the model strokes are shown over the template
extern bool useReg;
extern bool Common;
extern int32_t ToolBarScale; // 1 normal, 2 the large tool bar for a pen display
extern bool NumbersOnTop;    // stroke-order discs stay above all later ink
extern int32_t ReplaySpeed;  // pace of the demonstration replay: 0 slow, 1 normal, 2 fast
extern bool PracticeGuides;  // practice squares with a centre cross around each character
// Classroom display: the stroke-order pen opaque in strong colours, its discs, digits and
// marks and the model's numbers 1.5 times as large, and the large tool bar.
extern bool ClassroomDisplay;
// A character's stroke numbers go on from the stroke-order strokes its page holds (a page
// shown again, undo, erase-all); off: every showing of a word counts from 1 again.
extern bool OrderNumberContinue;

// Base settings.
extern int32_t CrMonitor;
extern double Zoom;
extern int32_t DTFButtonSet;
extern int32_t PenCount;       // presets in use, 1..10
extern int32_t PenRevise;      // 1: pen correction (smoothing) on
extern int32_t PenReviseValue; // point step of the smoothing
extern int32_t MarkerPenAlpha; // highlighter opacity, 0..255
extern bool PenPressure;
extern int32_t EraseDefault; // "Erase"/Default: 0 all, 1 small, 2 medium, other large

// Whiteboard.
extern uint32_t WBBrushColor;
extern uint32_t WBPenColor;
extern bool WBHorizontalLine;
extern bool WBVerticalLine;
extern int32_t WBHWidth;
extern int32_t WBVWidth;
extern std::array<uint32_t, 8> WBBoardColors;

inline constexpr const char* kDefaultTextFont = "ＭＳ 明朝";

// Puts every value above back to its built-in default (start-up and tests).
void SettingsDefaultsSet();

// ToolBarScale as the tool bar uses it: 2 stays 2, anything else is 1.
int32_t ToolBarScaleLimit(int32_t scale);
// The tool bar's scale in use: 2 while ClassroomDisplay is on, else ToolBarScale limited.
int32_t ToolBarScaleEffective();

// Eraser width for the "Erase"/Default value: 1 -> 12, 2 -> 24, anything else -> 36.
int32_t EraserWidthFor(int32_t eraseDefault);
