/*
 * Defines the settings values declared in settings/Settings.h and gives them their table defaults
 * during static initialisation, before any window exists. The two helpers turn ToolBarScale and
 * EraseDefault into the values the tool bar and the eraser use.
 */
#include "settings/Settings.h"

#include "settings/SettingsTable.h"

bool StartMaximize;
bool StartOrder;
QString TextFont;
bool EndNumber;
bool ExitConfirm;
QString ButtonArray;
int32_t SaveFileType;
int32_t JPEGQuality;
bool OrderCheck;
bool OrderModel;
bool useReg;
bool Common;
int32_t ToolBarScale;
bool NumbersOnTop;
int32_t ReplaySpeed;
bool PracticeGuides;
bool OrderNumberContinue;
bool ClassroomDisplay;

int32_t CrMonitor;
double Zoom;
int32_t DTFButtonSet;
int32_t PenCount;
int32_t PenRevise;
int32_t PenReviseValue;
int32_t MarkerPenAlpha;
bool PenPressure;
int32_t EraseDefault;

uint32_t WBBrushColor;
uint32_t WBPenColor;
bool WBHorizontalLine;
bool WBVerticalLine;
int32_t WBHWidth;
int32_t WBVWidth;
std::array<uint32_t, 8> WBBoardColors;

void SettingsDefaultsSet() {
    // Rows without a built-in value, such as the pen tables, are left unchanged here.
    for (const TSettingRow& row : SettingsTable()) SettingDefaultSet(row);
}

int32_t ToolBarScaleLimit(int32_t scale) {
    return scale == 2 ? 2 : 1;
}

int32_t ToolBarScaleEffective() {
    // For example, ToolBarScale 0 with ClassroomDisplay off gives 1.
    return ClassroomDisplay ? 2 : ToolBarScaleLimit(ToolBarScale);
}

int32_t EraserWidthFor(int32_t eraseDefault) {
    switch (eraseDefault) {
    case 1: return 12;
    case 2: return 24;
    // EraseDefault 0 ("all") and 3 both give 36.
    default: return 36;
    }
}

namespace {
// The values hold their defaults before any window exists.
const bool kDefaultsApplied = (SettingsDefaultsSet(), true);
} // namespace
