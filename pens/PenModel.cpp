/*
 * Holds the pen model's shared state (menu colours, widths, presets, the current pen and the
 * colour counter) and turns a pen's colour value into the colour, style, width and opacity of each
 * drawn segment. The defaults are put in place once while this unit's statics are initialised,
 * through kDefaultsApplied. The pen commands change CrPen and set CrPenNo to -1, which makes
 * PenNext search the presets for the current pen. The drawing functions read settings only through
 * the TInkContext they are given, which InkContextCurrent fills from the settings.
 */
#include "pens/PenModel.h"

#include "settings/Settings.h"
#include "pens/StringTable.h"

#include <algorithm>

int32_t PenCounter = 0;
std::array<TPenColorE, kPenColorCount> PenColors;
std::array<int32_t, kPenWidthCount> PenWidths{};
std::array<TPenType, kPenPresetCount> PenPresets{};
TPenType CrPen;
int32_t CrPenNo = -1;

namespace {

// Entries are {colour, width, kind} with colours in 0x00BBGGRR, so the first preset is a red pen
// of width 4.
constexpr std::array<TPenType, kPenPresetCount> kDefaultPresets = {{
    {0x0000FF, 4, PEN_KIND_PEN},
    {0xFF0000, 4, PEN_KIND_PEN},
    {0x00FFFF, 4, PEN_KIND_PEN},
    {0xFF00FF, 16, PEN_KIND_HIGHLIGHTER},
    {0x00FF00, 16, PEN_KIND_HIGHLIGHTER},
    {0xFFFF00, 12, PEN_KIND_HIGHLIGHTER},
    {0xFF00FF, 12, PEN_KIND_HIGHLIGHTER},
    {0xFFFFFF, 12, PEN_KIND_HIGHLIGHTER},
    {0x0000FF, 12, PEN_KIND_HIGHLIGHTER},
    {0x99FF99, 12, PEN_KIND_HIGHLIGHTER},
}};

struct TDefaultColor {
    int32_t color;
    TStringId name;
};
// The order here fixes the menu indices that ColorIndexGet returns; values are BGR, so 0xFF0000 is
// named Blue.
constexpr std::array<TDefaultColor, kPenColorCount> kDefaultColors = {{
    {RAINBOW, TStringId::Rainbow},
    {0xFFFF00, TStringId::Cyan},
    {0xFF0000, TStringId::Blue},
    {0x000000, TStringId::Black},
    {0xFF00FF, TStringId::Magenta},
    {0x00FF00, TStringId::Green},
    {0x0000FF, TStringId::Red},
    {0x00FFFF, TStringId::Yellow},
    {0xFFFFFF, TStringId::White},
}};

constexpr std::array<int32_t, kPenWidthCount> kDefaultWidths = {1, 2, 4, 8, 16};

// Remainder in 0..m-1 also for a negative counter, so that table lookups stay in range.
constexpr int32_t IndexMod(int32_t v, int32_t m) {
    // C++ % keeps the sign of v, so the extra + m is needed: IndexMod(-1, 6) gives -1 + 6 = 5,
    // then 5 % 6 = 5.
    return ((v % m) + m) % m;
}

// The colour a value draws in, for comparisons: the dotted flag removed, and the bits
// above the RGB part kept only for the two special values.
constexpr int32_t ColorKey(int32_t color) {
    const int32_t c = color & COLOR_KEY_MASK;
    // For example RAINBOW with the dotted flag, 0x18000000, masks to 0x08000000 and stays RAINBOW,
    // while 0x0800FF00 is not special and becomes 0x00FF00.
    return (c == RAINBOW || c == FUDE_COLOR) ? c : c & 0xFFFFFF;
}

// Presets in use, whatever PenCount holds.
int32_t PresetsInUse() {
    // The lower bound of 1 lets PenNext always fall back to preset 0.
    return std::clamp(PenCount, 1, kPenPresetCount);
}

// The comma expression runs PenModelDefaultsSet during this unit's dynamic initialisation and
// stores true.
const bool kDefaultsApplied = (PenModelDefaultsSet(), true);

} // namespace

void PenPresetsDefaultSet() {
    PenPresets = kDefaultPresets;
}

void PenColorNamesSet() {
    // Indexes kDefaultColors with PenColors' indices; both arrays have kPenColorCount entries.
    for (size_t i = 0; i < PenColors.size(); ++i)
        PenColors[i].Name = StringGet(kDefaultColors[i].name);
}

void PenModelDefaultsSet() {
    for (size_t i = 0; i < PenColors.size(); ++i) PenColors[i].Color = kDefaultColors[i].color;
    PenColorNamesSet();
    PenWidths = kDefaultWidths;
    PenPresetsDefaultSet();
    PenCounter = 0;
    // CrPenNo -1 makes the first PenNext search the presets for this copy of preset 0.
    CrPen = PenPresets[0];
    CrPenNo = -1;
}

QString PenNameGet(const TPenType& pen) {
    QString name =
        StringGet(pen.PenAlpha == PEN_KIND_PEN ? TStringId::Pen : TStringId::Highlighter);
    const int32_t w = pen.PenWidth;
    TStringId size;
    // Width 0, a negative width or one above 32 has no size word: a highlighter of width 40 is
    // captioned with the kind word alone.
    if (w == 1) {
        size = TStringId::SuperThin;
    } else if (w >= 2 && w <= 5) {
        size = TStringId::Thin;
    } else if (w >= 6 && w <= 11) {
        size = TStringId::Middle;
    } else if (w >= 12 && w <= 15) {
        size = TStringId::Thick;
    } else if (w >= 16 && w <= 32) {
        size = TStringId::SuperThick;
    } else {
        return name;
    }
    return name + QLatin1Char(' ') + StringGet(size);
}

QString PenNamesGet(const std::array<TPenType, kPenPresetCount>& presets) {
    // Unlike PresetsInUse the lower bound is 0, so a PenCount of 0 gives an empty string.
    const int32_t n = std::clamp(PenCount, 0, kPenPresetCount);
    QString names;
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) names += QStringLiteral("\r\n");
        names += PenNameGet(presets[static_cast<size_t>(i)]);
    }
    return names;
}

int32_t ColorIndexGet(int32_t color) {
    const int32_t key = ColorKey(color);
    for (int32_t i = 0; i < kPenColorCount; ++i) {
        // Compares the stored menu value as it is with the key; with duplicate colours the lowest
        // index wins.
        if (PenColors[static_cast<size_t>(i)].Color == key) return i;
    }
    return -1;
}

void PenNext(TPenType& pen) {
    const int32_t count = PresetsInUse();
    int32_t start = CrPenNo;
    if (start == -1) {
        for (int32_t i = 0; i < count; ++i) {
            if (PenPresets[static_cast<size_t>(i)] == pen) {
                start = i;
                break;
            }
        }
    }
    // Worked cases with 10 presets: CrPenNo -1 and pen equal to preset 3 gives 4; no preset equal
    // keeps start at -1 and gives 0; CrPenNo 9, or one at or past the count after PenCount shrank,
    // wraps to 0.
    const int32_t next = (start >= -1 && start < count - 1) ? start + 1 : 0;
    CrPenNo = next;
    pen = PenPresets[static_cast<size_t>(next)];
}

TInkContext InkContextCurrent() {
    TInkContext ink;
    ink.penPressure = PenPressure;
    ink.penRevise = PenRevise;
    ink.penReviseValue = PenReviseValue;
    ink.markerPenAlpha = MarkerPenAlpha;
    ink.numbersOnTop = NumbersOnTop;
    ink.endNumber = EndNumber;
    ink.classroom = ClassroomDisplay;
    return ink;
}

int32_t ReviseColorGet(int32_t color, const TInkContext& ink) {
    // The comparison is exact, so a rainbow value that also holds the dotted flag is returned
    // unchanged.
    return (color == RAINBOW && ink.penRevise == 1) ? FUDE_COLOR : color;
}

namespace {

TLineStyle DotStyleAt(int32_t color, int32_t phase) {
    if ((color & DOTTED_FLAG) == 0) return TLineStyle::Solid;
    // Phase 3 reads DotPattern[3] = 1 and draws; phase 4 reads 0 and is skipped.
    const auto i = static_cast<size_t>(IndexMod(phase, static_cast<int32_t>(DotPattern.size())));
    return DotPattern[i] == 1 ? TLineStyle::Solid : TLineStyle::Clear;
}

} // namespace

TLineStyle DotStyle(int32_t color, int32_t counter) {
    return DotStyleAt(color, counter);
}

TInkColor InkColorAt(int32_t color, int32_t phase, const TInkContext& ink) {
    TInkColor drawn;
    drawn.Style = DotStyleAt(color, phase);
    const int32_t c = color & COLOR_KEY_MASK;
    if (c == RAINBOW || c == FUDE_COLOR) {
        // Classroom colours apply only to the per-stroke colour; the rainbow pen keeps
        // RainbowColors under classroom display.
        const auto& colors = c == FUDE_COLOR && ink.classroom ? ClassroomColors : RainbowColors;
        drawn.Color =
            colors[static_cast<size_t>(IndexMod(phase, static_cast<int32_t>(colors.size())))];
    } else {
        // The mask has already dropped the dotted flag; this also drops the rainbow bit of a
        // non-special value.
        drawn.Color = static_cast<uint32_t>(c) & 0xFFFFFFu;
    }
    return drawn;
}

int32_t InkPhaseNext(int32_t color, int32_t phase) {
    // The per-stroke colour keeps its phase so a whole stroke has one colour; 42 is a multiple of
    // both 6 and 7, so the wrap to 0 keeps the dot and colour cycles in step.
    return (color & COLOR_KEY_MASK) == FUDE_COLOR ? phase : (phase + 1) % kPenCounterCycle;
}

TInkColor InkColor(int32_t color, int32_t& counter, const TInkContext& ink) {
    const TInkColor drawn = InkColorAt(color, counter, ink);
    counter = InkPhaseNext(color, counter);
    return drawn;
}

int32_t PressureWidth(int32_t pressure, int32_t width, const TInkContext& ink) {
    if (!ink.penPressure) return width;
    // pressure * width / PressureFull to the nearest integer, halves to the even one.
    const int64_t num = static_cast<int64_t>(pressure) * width;
    const int64_t den = PressureFull;
    int64_t q = num / den;
    int64_t r = num % den;
    // C++ division truncates toward zero; for a negative product this turns it into floor division
    // so that r lies in 0..den-1.
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    // Pressure 512, width 3: 1536 / 1024 gives q 1, r 512, a tie with q odd, so 2; width 5: 2560
    // gives q 2, r 512, q even, so it stays 2.
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) q += 1;
    return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

int32_t PenAlphaGet(uint8_t kind, const TInkContext& ink) {
    // Only the low byte counts: a stored 0x1FF gives 255.
    return kind == PEN_KIND_PEN ? 255 : (ink.markerPenAlpha & 0xFF);
}

int32_t InkAlphaGet(int32_t color, int32_t alpha, const TInkContext& ink) {
    return ink.classroom && (color & COLOR_KEY_MASK) == FUDE_COLOR ? 255 : alpha;
}

int32_t ClassroomScaleOf(int32_t size, const TInkContext& ink) {
    if (!ink.classroom) return size;
    const int64_t twice = 3 * static_cast<int64_t>(size); // 1.5 x size, doubled
    // Size 5: twice 15, (15 + 1) / 2 = 8; size 4: 12 gives 13 / 2 = 6; size -5 gives -8.
    const int64_t half = twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
    return static_cast<int32_t>(std::clamp<int64_t>(half, INT32_MIN, INT32_MAX));
}

void CrPenStart() {
    CrPen = PenPresets[0];
    // CrPenNo 0, not -1, so the next PenNext moves to preset 1 without searching.
    CrPenNo = 0;
}

void CrPenColorSet(int32_t color) {
    CrPen.PenColor = color;
    CrPenNo = -1;
}

void CrPenWidthSet(int32_t width) {
    CrPen.PenWidth = width;
    CrPenNo = -1;
}

void CrPenKindSet(uint8_t kind) {
    CrPen.PenAlpha = kind;
    CrPenNo = -1;
}

void CrPenPresetSet(int32_t index) {
    // An out-of-range index leaves the pen as it is; CrPenNo keeps its value, so PenNext continues
    // from the preset it last chose.
    if (index < 0 || index >= kPenPresetCount) return;
    CrPen = PenPresets[static_cast<size_t>(index)];
}
