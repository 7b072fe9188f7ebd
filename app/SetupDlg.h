#pragma once
// TSetupDlg, the settings dialog ("設定"): the presets on a working copy, and the pen,
// tool bar, saving, whiteboard, storage and display options. OK copies everything into the
// settings, saves them and reports what changed (Changes); Cancel changes nothing,
// except that the start-with-the-stroke-order-pen box takes effect as soon as it is
// clicked. Created once and reused for every opening.

#include "pens/PenModel.h"
#include "app/SettingsChange.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace plat {
class TColorButton;
class TColorShape;
class TImageList;
} // namespace plat

// The pen-with-eraser option: kept while the program runs, never stored.
extern bool PenWithEraser;

// The grid colour that goes with a whiteboard colour: red, green and blue times 0.8,
// rounded to the nearest integer.
uint32_t GridColorFor(uint32_t boardColor);
// Left and right x of segment s (0..5) of a width-list line from left to right.
std::pair<int32_t, int32_t> WidthLineSegment(int32_t left, int32_t right, int32_t s);

class TSetupDlg : public QDialog {
    Q_OBJECT
public:
    static inline const QString kSaveFailed = QStringLiteral("設定の保存ができませんでした。");
    // The widths the width list offers.
    static constexpr std::array<int32_t, 9> kWidths = {1, 2, 4, 6, 8, 10, 12, 14, 16};

    explicit TSetupDlg(QWidget* parent = nullptr);
    ~TSetupDlg() override;

    // Shows the dialog modally; true when confirmed with OK.
    bool Execute();
    // The parts of Execute, for tests: fill the controls from the settings; then finish
    // with OK (copy back, save, note what changed) or Cancel.
    void ControlsFill();
    bool Finish(bool confirmed);
    // What the last confirmed Finish changed, for the main window to follow: the whiteboard,
    // the page's look, the optional tool buttons, the tool bar's size.
    const TSettingsChange& Changes() const { return changes_; }

    std::function<void(const QString&)> MessageShow; // empty: a message box

    // The working copy of the presets.
    std::array<TPenType, kPenPresetCount> Presets{};

    // Controls, by page.
    QTabWidget* PageControl1 = nullptr;
    // 基本設定
    QListWidget* LB1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    std::array<QAction*, kPenColorCount> p{};
    QRadioButton* RB1 = nullptr;
    QRadioButton* RB0 = nullptr;
    QCheckBox* CBPR = nullptr;
    QCheckBox* CBPP = nullptr;
    QCheckBox* CBCRM = nullptr;
    QCheckBox* CBCE = nullptr;
    QPushButton* BBDef = nullptr;
    // ツールバー設定
    QCheckBox* CBUndo = nullptr;
    QCheckBox* CBSelect = nullptr;
    QCheckBox* CBOrder = nullptr;
    QCheckBox* CBLargeToolBar = nullptr; // the tool bar at twice the size, for a pen
    // 保存設定
    std::array<QRadioButton*, 3> RGAS{};
    QSlider* TBAS = nullptr;
    QCheckBox* CBExit = nullptr; // ask before closing with unsaved strokes
    // 詳細設定
    plat::TColorShape* ShapeWD = nullptr;
    std::array<plat::TColorButton*, 8> MakatiButton{};
    QCheckBox* CBWD1 = nullptr;
    QSpinBox* SEWD1 = nullptr;
    QCheckBox* CBWD2 = nullptr;
    QSpinBox* SEWD2 = nullptr;
    QCheckBox* CBRG = nullptr;
    QCheckBox* CBPN = nullptr;
    QComboBox* CBFONT = nullptr;
    QCheckBox* CBEN = nullptr;
    QCheckBox* CBNumbersOnTop = nullptr;  // stroke-order discs above all ink
    QCheckBox* CBOrderContinue = nullptr; // numbers go on from the page's strokes
    QCheckBox* CBGuides = nullptr;        // practice squares around each character
    QCheckBox* CBClassroom = nullptr;     // classroom display: strong, large, large tool bar
    QComboBox* CBReplaySpeed = nullptr;   // pace of 筆順を再生: slow, normal, fast
    std::array<QRadioButton*, 2> RGDB{};
    QPushButton* OKBitBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;

    // The dialog's colour swatches (38 x 18): menu colours 0..8 and the rainbow.
    plat::TImageList* ImageList1 = nullptr;

    // Event handlers.
    void LB1Click();
    void ComboBox1Change(int index);
    void RBXClick(uint8_t tag);
    void pXExecute(int32_t tag);
    void BBDefClick();
    void MakatiButton1Click(const plat::TColorButton& button);
    void CBPRClick();
    void CBPPClick();
    void CBOrderClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    QWidget* BasicPageCreate();
    QWidget* ToolBarPageCreate();
    QWidget* SavePageCreate();
    QWidget* DetailPageCreate();
    // Shows preset i of the working copy in the pen controls.
    void PresetShow(int32_t i);
    int32_t SelectedPreset() const;
    void PresetLinesFill();

    // What the main window showed when the dialog opened.
    struct Remembered {
        uint32_t brushColor = 0, penColor = 0;
        bool horizontal = false, vertical = false;
        int32_t hWidth = 0, vWidth = 0;
        QString buttonArray;
        int32_t toolBarScale = 1;
        bool guides = false;
        bool classroom = false;
    } remembered_;
    TSettingsChange changes_;
};
