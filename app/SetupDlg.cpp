/*
 * Builds and runs the settings dialog. Execute fills the controls from the global settings and
 * runs the dialog modally; on OK, Finish writes the controls back, saves, and records in changes_
 * what the main window must redo. The pen presets are edited in a working copy, Presets, which the
 * preset list, width list, kind buttons and colour menu all change through the selected row;
 * PenPresets is replaced by it only on OK. The whiteboard, tool-bar and page-look values are
 * snapshotted when the controls are filled and compared afterwards to tell what changed. Each time
 * the dialog is shown, the colour swatches and menu entries are drawn again from the current pen
 * colours.
 */
#include "app/SetupDlg.h"

#include "platform/Rnd.h"
#include "platform/text/FontResolve.h"
#include "platform/ui/ColorControls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "app/ToolIcons.h"
#include "app/ToolPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Defined here, read by ControlsFill and written by Finish.
bool PenWithEraser = false;

namespace {

// The smallest client size. FormCreate grows the dialog to the layout's size hint when that is
// larger.
constexpr int kClientWidth = 423;
constexpr int kClientHeight = 270;
// The fixed row height of the width list, whatever the font gives.
constexpr int kWidthItemHeight = 18;
constexpr int kFontCellHeight = 16;
// Grid spacings the spin edits offer: the grid needs at least one pixel.
constexpr int kGridSpacingMin = 1;
constexpr int kGridSpacingMax = 9999;

// The names ButtonArray holds in its comma-separated list for the two optional tool buttons.
const QString kUndoItem = QStringLiteral("元戻");
const QString kSelectItem = QStringLiteral("選択");

// The width list: every item is a line as wide as its width, in the colour of the preset
// selected in the list of presets.
class WidthItemDelegate final : public QStyledItemDelegate {
public:
    // presetColor is asked on every paint, so the lines follow the selected preset without the
    // items being rebuilt.
    WidthItemDelegate(std::function<int32_t()> presetColor, QObject* parent)
        : QStyledItemDelegate(parent), presetColor_(std::move(presetColor)) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kWidthItemHeight);
        return size;
    }

    // The item's text is the width in pixels, and the line is drawn through the vertical middle of
    // the row. A row with top 0 and bottom 17 gives y = 9. Only the colour key bits select the
    // ink; the RAINBOW bit splits the line into six segments.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int32_t c = presetColor_();
        const int32_t w = index.data().toString().toInt();
        const QRect r = option.rect;
        const int32_t y = (r.top() + r.bottom() + 1) / 2;
        painter->save();
        // A white pen would vanish on the usual base colour, so the row gets a grey background
        // instead of the highlight.
        if (c == 0xFFFFFF) {
            // A white line shows on light grey.
            painter->fillRect(r, QColor(0xCC, 0xCC, 0xCC));
        } else {
            const bool selected = (option.state & QStyle::State_Selected) != 0;
            painter->fillRect(
                r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        }
        // The list only shows the pen: its colour phase is its own, starting at the first
        // colour each time, and the stroke numbers' counter stays where it is.
        int32_t phase = 0;
        const TInkContext settings = InkContextCurrent();
        auto line = [&](int32_t x1, int32_t x2) {
            // The phase advances even when a segment's style is Clear. A skipped segment therefore
            // still uses up its colour, and the next segment takes the following one.
            const TInkColor ink = InkColorAt(c & COLOR_KEY_MASK, phase, settings);
            phase = InkPhaseNext(c & COLOR_KEY_MASK, phase);
            if (ink.Style == TLineStyle::Clear) return;
            painter->setPen(QPen(plat::ColorRefToQColor(ink.Color), w, Qt::SolidLine, Qt::FlatCap));
            painter->drawLine(x1, y, x2, y);
        };
        const int32_t left = r.left();
        const int32_t right = r.right() + 1;
        // Each segment is one sixth of the row, and each takes the next phase, so the rainbow
        // shows its colours in order from left to right.
        if ((c & RAINBOW) != 0) {
            for (int32_t s = 0; s < 6; ++s) {
                const auto [x1, x2] = WidthLineSegment(left, right, s);
                line(x1, x2);
            }
        } else {
            line(left, right);
        }
        painter->restore();
    }

private:
    std::function<int32_t()> presetColor_;
};

// The width list shows its chosen item as a line too, not as a number.
class WidthComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // The style draws only the frame and arrow, because text and icon are cleared. The delegate
    // then paints the chosen width as a line into the edit field. With no current item (a width
    // not in kWidths), only the empty frame shows.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0) return;
        QStyleOptionViewItem item;
        item.rect = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                            QStyle::SC_ComboBoxEditField, this);
        item.palette = palette();
        itemDelegate()->paint(&painter, item, model()->index(currentIndex(), 0));
    }
};

// The dialog's face with a line height (cell height) of 16 pixels: the em size that gives
// it depends on the face's own line spacing.
QFont DialogFont() {
    // Tries pixel sizes from 16 down to 9 and keeps the first whose line height is at most 16.
    // When none fits, the last size tried, 9, stays.
    QFont font = plat::InterfaceFont(QFont(QStringLiteral("メイリオ")));
    for (int px = kFontCellHeight; px > kFontCellHeight / 2; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).height() <= kFontCellHeight) break;
    }
    return font;
}

QCheckBox* CheckCreate(const QString& caption, QWidget* parent) {
    return new QCheckBox(caption, parent);
}

} // namespace

// Each channel is scaled by 0.8 and rounded, giving a darker shade of the board colour for the
// grid. White 0xFFFFFF gives 0xCCCCCC, because 255 × 0.8 = 204.
uint32_t GridColorFor(uint32_t boardColor) {
    auto dark = [](uint32_t v) { return static_cast<uint32_t>(plat::Rnd(v * 0.8)); };
    return dark(boardColor & 0xFF) | dark((boardColor >> 8) & 0xFF) << 8 |
           dark((boardColor >> 16) & 0xFF) << 16;
}

// Segment s of six equal parts between left and right, each end rounded. With left 0, right 60 and
// s 2, the segment is [20, 30], and the end of one segment is the start of the next.
std::pair<int32_t, int32_t> WidthLineSegment(int32_t left, int32_t right, int32_t s) {
    return {plat::Rnd((left * (6.0 - s) + right * static_cast<double>(s)) / 6),
            plat::Rnd((left * (5.0 - s) + right * (s + 1.0)) / 6)};
}

TSetupDlg::TSetupDlg(QWidget* parent) : QDialog(parent) {
    FormCreate();
}

TSetupDlg::~TSetupDlg() = default;

void TSetupDlg::FormCreate() {
    setWindowTitle(QStringLiteral("設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(DialogFont());

    // Only the dialog's list outlives this block. The main and base lists are filled by
    // ToolPicturesLoad alongside it and then dropped.
    ImageList1 = new plat::TImageList(kSwatchWidth, kIconSize, kDialogListCount, this);
    {
        // Only the rainbow swatch of the pre-drawn pictures is the dialog's.
        plat::TImageList mainList(kIconSize, kIconSize, kMainListCount);
        plat::TImageList baseList(kIconSize, kIconSize, kBaseListCount);
        ToolPicturesLoad(mainList, baseList, *ImageList1);
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(BasicPageCreate(), QStringLiteral("基本設定"));
    PageControl1->addTab(ToolBarPageCreate(), QStringLiteral("ツールバー設定"));
    PageControl1->addTab(SavePageCreate(), QStringLiteral("保存設定"));
    PageControl1->addTab(DetailPageCreate(), QStringLiteral("詳細設定"));

    OKBitBtn = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("キャンセル"), this);
    OKBitBtn->setDefault(true);
    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBitBtn);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    // Never smaller than the fixed client size, and grown when the layout asks for more.
    resize(std::max(kClientWidth, sizeHint().width()),
           std::max(kClientHeight, sizeHint().height()));
}

QWidget* TSetupDlg::BasicPageCreate() {
    auto* page = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("ペン設定"), page);
    LB1 = new QListWidget(group);
    LB1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any change of row, by click or by code, shows that preset's values.
    connect(LB1, &QListWidget::currentRowChanged, this, [this](int) { LB1Click(); });

    ComboBox1 = new WidthComboBox(group);
    // With no preset selected, the lines are drawn with colour 0.
    ComboBox1->setItemDelegate(new WidthItemDelegate(
        [this] {
            const int32_t i = SelectedPreset();
            return i < 0 ? 0 : Presets[static_cast<size_t>(i)].PenColor;
        },
        ComboBox1));
    for (int32_t w : kWidths) ComboBox1->addItem(QString::number(w));
    // activated fires only on the user's choice, so the setCurrentIndex calls in PresetShow do not
    // write widths back.
    connect(ComboBox1, &QComboBox::activated, this, &TSetupDlg::ComboBox1Change);

    PopupMenu1 = new QMenu(this);
    // The placeholder texts are replaced by FormShow. Each action's tag comes from its data, which
    // FormShow sets from ColorActionSet.
    for (size_t i = 0; i < p.size(); ++i) {
        p[i] = PopupMenu1->addAction(QStringLiteral("p%1").arg(i));
        QAction* action = p[i];
        connect(action, &QAction::triggered, this,
                [this, action] { pXExecute(action->data().toInt()); });
    }
    ToolButton1 = new QToolButton(group);
    ToolButton1->setMenu(PopupMenu1);
    ToolButton1->setPopupMode(QToolButton::InstantPopup);
    ToolButton1->setIconSize(QSize(kSwatchWidth, kIconSize));

    RB1 = new QRadioButton(QStringLiteral("ペン"), group);
    RB0 = new QRadioButton(QStringLiteral("蛍光ペン"), group);
    // Each button writes its kind tag into the selected preset.
    connect(RB1, &QRadioButton::clicked, this, [this] { RBXClick(PEN_KIND_PEN); });
    connect(RB0, &QRadioButton::clicked, this, [this] { RBXClick(PEN_KIND_HIGHLIGHTER); });

    auto* penRight = new QVBoxLayout;
    penRight->addWidget(ComboBox1);
    penRight->addWidget(ToolButton1, 0, Qt::AlignLeft);
    penRight->addWidget(RB1);
    penRight->addWidget(RB0);
    penRight->addStretch(1);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(LB1, 1);
    groupLayout->addLayout(penRight);

    CBPR = CheckCreate(QStringLiteral("ペンを補正する"), page);
    CBPP = CheckCreate(QStringLiteral("ペン圧を感知する"), page);
    CBCRM = CheckCreate(QStringLiteral("セカンドモニタ"), page);
    CBCE = CheckCreate(QStringLiteral("消しゴム付きペン"), page);
    // Correction and pressure sensing exclude each other. Checking either one disables the other.
    connect(CBPR, &QCheckBox::clicked, this, &TSetupDlg::CBPRClick);
    connect(CBPP, &QCheckBox::clicked, this, &TSetupDlg::CBPPClick);
    BBDef = new QPushButton(QStringLiteral("ペンの初期設定"), page);
    connect(BBDef, &QPushButton::clicked, this, &TSetupDlg::BBDefClick);

    auto* options = new QVBoxLayout;
    options->addWidget(CBPR);
    options->addWidget(CBPP);
    options->addWidget(CBCRM);
    options->addWidget(CBCE);
    options->addStretch(1);
    options->addWidget(BBDef);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addLayout(options);
    return page;
}

QWidget* TSetupDlg::ToolBarPageCreate() {
    auto* page = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("ボタン表示"), page);
    CBUndo = CheckCreate(QStringLiteral("元に戻す/やり直し"), group);
    CBSelect = CheckCreate(QStringLiteral("部分選択"), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CBUndo);
    groupLayout->addWidget(CBSelect);
    CBOrder = CheckCreate(QStringLiteral("筆順ペンで起動する"), page);
    // StartOrder is written as soon as the box is clicked, not in Finish, so Cancel does not undo
    // it.
    connect(CBOrder, &QCheckBox::clicked, this, &TSetupDlg::CBOrderClick);
    CBLargeToolBar = CheckCreate(QStringLiteral("大きいツールバー"), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(CBOrder);
    layout->addWidget(CBLargeToolBar);
    layout->addStretch(1);
    return page;
}

QWidget* TSetupDlg::SavePageCreate() {
    auto* page = new QWidget;
    auto* types = new QGroupBox(QStringLiteral("ファイル保存形式"), page);
    auto* typesLayout = new QVBoxLayout(types);
    // The order gives SaveFileType's values: 0 JPEG, 1 BMP, 2 PNG.
    const char* names[] = {"JPEG形式", "BMP形式", "PNG形式"};
    for (size_t i = 0; i < RGAS.size(); ++i) {
        RGAS[i] = new QRadioButton(QString::fromUtf8(names[i]), types);
        typesLayout->addWidget(RGAS[i]);
    }
    auto* quality = new QGroupBox(QStringLiteral("JPEG形式のクオリティ"), page);
    TBAS = new QSlider(Qt::Horizontal, quality);
    // The quality is kept in 1–100, which is what JPEGQuality receives.
    TBAS->setRange(1, 100);
    TBAS->setPageStep(20);
    TBAS->setTickInterval(10);
    TBAS->setTickPosition(QSlider::TicksBothSides);
    auto* qualityLayout = new QHBoxLayout(quality);
    qualityLayout->addWidget(new QLabel(QStringLiteral("1"), quality));
    qualityLayout->addWidget(TBAS, 1);
    qualityLayout->addWidget(new QLabel(QStringLiteral("100"), quality));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(types);
    layout->addWidget(quality);
    CBExit = CheckCreate(QStringLiteral("終了時に保存していない筆跡を確認する"), page);
    layout->addWidget(CBExit);
    layout->addStretch(1);
    return page;
}

QWidget* TSetupDlg::DetailPageCreate() {
    auto* page = new QWidget;
    auto* board = new QGroupBox(QStringLiteral("ホワイトボード"), page);
    ShapeWD = new plat::TColorShape(board);
    auto* colors = new QGridLayout;
    colors->setSpacing(2);
    // Four buttons to a row, so button 5 sits in row 1, column 1. Each starts white until
    // ControlsFill gives it its stored board colour.
    for (size_t i = 0; i < MakatiButton.size(); ++i) {
        MakatiButton[i] = new plat::TColorButton(0xFFFFFF, board);
        plat::TColorButton* button = MakatiButton[i];
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { MakatiButton1Click(*button); });
        colors->addWidget(button, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    auto* colorRow = new QHBoxLayout;
    auto* preview = new QVBoxLayout;
    preview->addWidget(new QLabel(QStringLiteral("背景色"), board));
    preview->addWidget(ShapeWD);
    colorRow->addLayout(preview);
    colorRow->addLayout(colors);
    colorRow->addStretch(1);

    // Every spacing edit is limited to kGridSpacingMin through kGridSpacingMax.
    auto spin = [board] {
        auto* s = new QSpinBox(board);
        s->setRange(kGridSpacingMin, kGridSpacingMax);
        return s;
    };
    CBWD1 = CheckCreate(QStringLiteral("水平グリッドの表示"), board);
    SEWD1 = spin();
    CBWD2 = CheckCreate(QStringLiteral("垂直グリッドの表示"), board);
    SEWD2 = spin();
    auto* grid = new QGridLayout;
    grid->addWidget(CBWD1, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("水平グリッドの間隔"), board), 1, 0);
    grid->addWidget(SEWD1, 1, 1);
    grid->addWidget(CBWD2, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("垂直グリッドの間隔"), board), 3, 0);
    grid->addWidget(SEWD2, 3, 1);
    auto* boardLayout = new QVBoxLayout(board);
    boardLayout->addLayout(colorRow);
    boardLayout->addLayout(grid);
    boardLayout->addStretch(1);

    auto* storage = new QGroupBox(QStringLiteral("設定の保存"), page);
    CBRG = CheckCreate(QStringLiteral("レジストリに設定を記録する"), storage);
    CBPN = CheckCreate(QStringLiteral("基本設定を共有する"), storage);
    auto* storageLayout = new QVBoxLayout(storage);
    storageLayout->addWidget(CBRG);
    storageLayout->addWidget(CBPN);

    // Faces with Japanese glyphs first: the template is Japanese text.
    CBFONT = new QComboBox(page);
    const plat::FontFamilyGroups& faces = plat::InstalledFontFamilyGroups();
    CBFONT->addItems(faces.japanese);
    // A separator is added only when both groups have faces, so it never sits at an end of the
    // list.
    if (!faces.japanese.isEmpty() && !faces.others.isEmpty())
        CBFONT->insertSeparator(CBFONT->count());
    CBFONT->addItems(faces.others);
    CBFONT->setMaxVisibleItems(16);
    CBEN = CheckCreate(QStringLiteral("終端に筆順番号を入れる"), page);
    CBNumbersOnTop = CheckCreate(QStringLiteral("番号を前面に表示"), page);
    CBOrderContinue = CheckCreate(QStringLiteral("番号を続きから付ける"), page);
    CBGuides = CheckCreate(QStringLiteral("田の字の練習枠"), page);
    CBClassroom = CheckCreate(QStringLiteral("教室表示"), page);
    CBReplaySpeed = new QComboBox(page);
    // The indices 0–2 are the ReplaySpeed values, from slow to fast.
    CBReplaySpeed->addItems(
        {QStringLiteral("遅い"), QStringLiteral("普通"), QStringLiteral("速い")});

    auto* keys = new QGroupBox(QStringLiteral("DTFボタン4/5の動作"), page);
    auto* keysLayout = new QVBoxLayout(keys);
    // Index 0 or 1 becomes DTFButtonSet.
    RGDB[0] = new QRadioButton(QStringLiteral("4:＜前へ　　　　 5:＞次へ"), keys);
    RGDB[1] = new QRadioButton(QStringLiteral("4:ホワイトボード 5:保存"), keys);
    keysLayout->addWidget(RGDB[0]);
    keysLayout->addWidget(RGDB[1]);

    auto* right = new QVBoxLayout;
    right->addWidget(storage);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(QStringLiteral("表示フォント"), page));
    fontRow->addWidget(CBFONT, 1);
    right->addLayout(fontRow);
    right->addWidget(CBEN);
    right->addWidget(CBNumbersOnTop);
    right->addWidget(CBOrderContinue);
    right->addWidget(CBGuides);
    right->addWidget(CBClassroom);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(QStringLiteral("筆順再生の速さ"), page));
    speedRow->addWidget(CBReplaySpeed, 1);
    right->addLayout(speedRow);
    right->addWidget(keys);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(board);
    layout->addLayout(right, 1);
    return page;
}

// --- opening ---

void TSetupDlg::showEvent(QShowEvent* event) {
    // FormShow runs on every showing, after the base class has handled the event.
    QDialog::showEvent(event);
    FormShow();
}

void TSetupDlg::FormShow() {
    // The menu colours may have been changed by the settings load.
    for (int32_t i = 0; i < kPenColorCount; ++i) {
        // Swatch, caption, tag and icon are set again for each menu colour, so a colour changed
        // since the last showing is picked up.
        SwatchPaint(PenColors[static_cast<size_t>(i)].Color, i, *ImageList1);
        const TActionText text = ColorActionSet(i);
        QAction* action = p[static_cast<size_t>(i)];
        action->setText(text.Caption);
        action->setData(text.Tag);
        action->setIcon(ImageList1->Icon(i));
    }
    const int32_t preset = SelectedPreset();
    // Shown again so the preset's swatch uses the swatches just drawn.
    if (preset >= 0) PresetShow(preset);
}

void TSetupDlg::PresetLinesFill() {
    // Signals are blocked so that clearing and refilling the list does not show presets for rows
    // half built. The names come as one CRLF-joined string.
    LB1->blockSignals(true);
    LB1->clear();
    LB1->addItems(PenNamesGet(Presets).split(QStringLiteral("\r\n")));
    LB1->blockSignals(false);
    LB1->setCurrentRow(0);
    PresetShow(0);
}

void TSetupDlg::ControlsFill() {
    // 1. The working copy and what the main window shows now.
    Presets = PenPresets;
    // Finish compares these values with the settings after OK to decide what the main window
    // redraws or rebuilds.
    remembered_ = {WBBrushColor, WBPenColor,  WBHorizontalLine, WBVerticalLine, WBHWidth,
                   WBVWidth,     ButtonArray, ToolBarScale,     PracticeGuides, ClassroomDisplay};

    // 2. The controls.
    PresetLinesFill();
    CBPR->setChecked(PenRevise == 1);
    CBPP->setChecked(PenPressure);
    CBCRM->setChecked(CrMonitor == 1);
    const auto& monitors = SettingsSystem().MonitorCount;
    // Enabled only when a monitor count can be had and it is above one.
    CBCRM->setEnabled(monitors && monitors() > 1);
    CBCE->setChecked(PenWithEraser);
    const QStringList items = ButtonArray.split(QLatin1Char(','));
    // Each box is checked when its item name appears anywhere in the comma-separated list.
    CBUndo->setChecked(items.contains(kUndoItem));
    CBSelect->setChecked(items.contains(kSelectItem));
    CBOrder->setChecked(StartOrder);
    // A scale of 2 counts as the large tool bar; any other value leaves the box clear.
    CBLargeToolBar->setChecked(ToolBarScale == 2);
    for (size_t i = 0; i < MakatiButton.size(); ++i) MakatiButton[i]->SetColor(WBBoardColors[i]);
    ShapeWD->SetColors(WBBrushColor, WBPenColor);
    CBWD1->setChecked(WBHorizontalLine);
    CBWD2->setChecked(WBVerticalLine);
    SEWD1->setValue(WBHWidth);
    SEWD2->setValue(WBVWidth);
    auto select = [](auto& radios, int32_t index) {
        for (size_t i = 0; i < radios.size(); ++i) {
            // Exclusive buttons only clear together.
            radios[i]->setAutoExclusive(false);
            radios[i]->setChecked(static_cast<int32_t>(i) == index);
            radios[i]->setAutoExclusive(true);
        }
    };
    // An index that matches no button leaves them all clear. Finish then keeps the stored value.
    select(RGDB, DTFButtonSet);
    select(RGAS, SaveFileType);
    TBAS->setValue(JPEGQuality);
    CBExit->setChecked(ExitConfirm);
    CBRG->setChecked(useReg);
    CBPN->setChecked(Common);
    // Mirrors the click handlers. When both are stored as on, both boxes start disabled.
    CBPP->setEnabled(!CBPR->isChecked());
    CBPR->setEnabled(!CBPP->isChecked());
    // A font that is not installed here (the default face of Japanese Windows) shows as the
    // face the template is drawn with instead; the stored name stays unless another face is
    // chosen. A face not in the list either shows the stored name greyed.
    CBFONT->setCurrentIndex(CBFONT->findText(plat::DrawnFontFamily(TextFont), Qt::MatchExactly));
    CBFONT->setPlaceholderText(TextFont);
    CBEN->setChecked(EndNumber);
    CBNumbersOnTop->setChecked(NumbersOnTop);
    CBOrderContinue->setChecked(OrderNumberContinue);
    CBGuides->setChecked(PracticeGuides);
    CBClassroom->setChecked(ClassroomDisplay);
    // An index outside the three items leaves none current, and Finish then keeps ReplaySpeed.
    CBReplaySpeed->setCurrentIndex(ReplaySpeed);

    // 3.
    PageControl1->setCurrentIndex(0);
}

bool TSetupDlg::Execute() {
    ControlsFill();
    // exec blocks until OK, Cancel or closing the box. Only Accepted counts as confirmed.
    const bool confirmed = exec() == QDialog::Accepted;
    return Finish(confirmed);
}

bool TSetupDlg::Finish(bool confirmed) {
    // 4.
    if (!confirmed) return false;

    // 5. Everything back into the settings.
    PenPresets = Presets;
    PenRevise = CBPR->isChecked() ? 1 : 0;
    PenPressure = CBPP->isChecked();
    CrMonitor = CBCRM->isChecked() ? 1 : 0;
    PenWithEraser = CBCE->isChecked();
    QStringList items;
    if (CBUndo->isChecked()) items << kUndoItem;
    if (CBSelect->isChecked()) items << kSelectItem;
    // Rebuilt from the two boxes in a fixed order. Both checked gives "元戻,選択", and neither gives
    // an empty list.
    ButtonArray = items.join(QLatin1Char(','));
    // The large tool bar is scale 2, otherwise scale 1.
    ToolBarScale = CBLargeToolBar->isChecked() ? 2 : 1;
    WBBrushColor = ShapeWD->Fill();
    WBPenColor = ShapeWD->Outline();
    WBHorizontalLine = CBWD1->isChecked();
    WBVerticalLine = CBWD2->isChecked();
    WBHWidth = SEWD1->value();
    WBVWidth = SEWD2->value();
    // A value no button stood for (a hand-edited store) stays as it was.
    for (size_t i = 0; i < RGDB.size(); ++i)
        if (RGDB[i]->isChecked()) DTFButtonSet = static_cast<int32_t>(i);
    for (size_t i = 0; i < RGAS.size(); ++i)
        if (RGAS[i]->isChecked()) SaveFileType = static_cast<int32_t>(i);
    JPEGQuality = TBAS->value();
    ExitConfirm = CBExit->isChecked();
    useReg = CBRG->isChecked();
    Common = CBPN->isChecked();
    // The font stays when its name is not among the installed ones and the face shown for
    // it was left as it was.
    if (CBFONT->currentIndex() >= 0 && CBFONT->currentText() != plat::DrawnFontFamily(TextFont))
        TextFont = CBFONT->currentText();
    EndNumber = CBEN->isChecked();
    NumbersOnTop = CBNumbersOnTop->isChecked();
    OrderNumberContinue = CBOrderContinue->isChecked();
    PracticeGuides = CBGuides->isChecked();
    ClassroomDisplay = CBClassroom->isChecked();
    if (CBReplaySpeed->currentIndex() >= 0) ReplaySpeed = CBReplaySpeed->currentIndex();

    // 6.
    if (!SettingsSave()) {
        // The failure goes to the window's hook when set, else to a box on this dialog. The values
        // stay set in memory either way, and true is still returned.
        if (MessageShow)
            MessageShow(kSaveFailed);
        else
            plat::MessageShow(this, kSaveFailed);
    }

    // 7. What changed: the whiteboard is redrawn only when one of its values changed.
    changes_ = {};
    // Any whiteboard value that differs from the snapshot marks the board for redrawing.
    changes_.board = remembered_.brushColor != WBBrushColor || remembered_.penColor != WBPenColor ||
                     remembered_.horizontal != WBHorizontalLine ||
                     remembered_.vertical != WBVerticalLine || remembered_.hWidth != WBHWidth ||
                     remembered_.vWidth != WBVWidth;
    changes_.pageLook =
        remembered_.guides != PracticeGuides || remembered_.classroom != ClassroomDisplay;

    // 8.
    changes_.toolButtons = remembered_.buttonArray != ButtonArray;
    // Classroom display also changes the tool bar's size, so switching it counts here too.
    changes_.toolBarScale =
        remembered_.toolBarScale != ToolBarScale || remembered_.classroom != ClassroomDisplay;
    // 9.
    return true;
}

// --- the presets ---

int32_t TSetupDlg::SelectedPreset() const {
    // -1 when no row is current or the row is past the presets. Every handler that edits a preset
    // returns early on -1.
    const int row = LB1->currentRow();
    return row >= 0 && row < kPenPresetCount ? row : -1;
}

void TSetupDlg::PresetShow(int32_t i) {
    // Values outside the preset range are ignored, so a -1 from SelectedPreset changes nothing.
    if (i < 0 || i >= kPenPresetCount) return;
    const TPenType& pen = Presets[static_cast<size_t>(i)];
    // 1. The kind; a kind that is neither shows neither.
    RB0->setAutoExclusive(false);
    RB1->setAutoExclusive(false);
    RB0->setChecked(pen.PenAlpha == PEN_KIND_HIGHLIGHTER);
    RB1->setChecked(pen.PenAlpha == PEN_KIND_PEN);
    RB0->setAutoExclusive(true);
    RB1->setAutoExclusive(true);
    // 2. The colour's swatch, none for a colour that is not a menu colour.
    const int32_t slot = ColorIndexGet(pen.PenColor);
    // A colour that is not a menu colour shows no swatch.
    ToolButton1->setIcon(slot < 0 ? QIcon() : ImageList1->Icon(slot));
    // 3, 4.
    ComboBox1->update();
    const auto at = std::find(kWidths.begin(), kWidths.end(), pen.PenWidth);
    // A width not in kWidths leaves no item current, so the box shows only its frame.
    ComboBox1->setCurrentIndex(at == kWidths.end() ? -1 : static_cast<int>(at - kWidths.begin()));
}

void TSetupDlg::LB1Click() {
    PresetShow(SelectedPreset());
}

void TSetupDlg::ComboBox1Change(int index) {
    const int32_t i = SelectedPreset();
    if (i < 0 || index < 0 || index >= static_cast<int>(kWidths.size())) return;
    TPenType& pen = Presets[static_cast<size_t>(i)];
    pen.PenWidth = kWidths[static_cast<size_t>(index)];
    // The list entry is renamed at once, because the name shows the preset's width.
    LB1->item(i)->setText(PenNameGet(pen));
}

void TSetupDlg::RBXClick(uint8_t tag) {
    const int32_t i = SelectedPreset();
    if (i < 0) return;
    TPenType& pen = Presets[static_cast<size_t>(i)];
    pen.PenAlpha = tag;
    // The list entry is renamed at once, because the name shows the preset's kind.
    LB1->item(i)->setText(PenNameGet(pen));
}

void TSetupDlg::pXExecute(int32_t tag) {
    const int32_t i = SelectedPreset();
    if (i < 0) return;
    Presets[static_cast<size_t>(i)].PenColor = tag;
    const int32_t slot = ColorIndexGet(tag);
    ToolButton1->setIcon(slot < 0 ? QIcon() : ImageList1->Icon(slot));
    ComboBox1->update();
    // The open list's rows are repainted as well, so its lines take the new colour.
    if (ComboBox1->view() != nullptr) ComboBox1->view()->viewport()->update();
}

void TSetupDlg::BBDefClick() {
    const std::array<TPenType, kPenPresetCount> current = PenPresets;
    // PenPresetsDefaultSet writes the defaults into PenPresets itself. They are copied into the
    // working copy and the stored presets put back, so nothing takes effect before OK.
    PenPresetsDefaultSet();
    Presets = PenPresets;
    PenPresets = current;
    PresetLinesFill();
}

void TSetupDlg::MakatiButton1Click(const plat::TColorButton& button) {
    // The board colour becomes the fill, and a darker shade of it becomes the grid colour.
    ShapeWD->SetColors(button.Color(), GridColorFor(button.Color()));
}

void TSetupDlg::CBPRClick() {
    // Both handlers do the same work, so either click leaves the two boxes excluding each other.
    CBPP->setEnabled(!CBPR->isChecked());
    CBPR->setEnabled(!CBPP->isChecked());
}

void TSetupDlg::CBPPClick() {
    CBPP->setEnabled(!CBPR->isChecked());
    CBPR->setEnabled(!CBPP->isChecked());
}

void TSetupDlg::CBOrderClick() {
    StartOrder = CBOrder->isChecked();
}
