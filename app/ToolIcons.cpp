/*
 * Paints the run-time pen pictures into single image-list slots and builds the captions and tags
 * of the colour and width commands. Most painters copy a slot of a base list (or fill a plain
 * picture), draw over it and hand the result to ReplaceByKey, which makes transparent whatever
 * matches one pixel of the finished picture. Width bars instead pass an explicit row mask.
 * ColorIconsSet repaints every slot that follows the current colour and passes each width
 * command's text to the caller. PresetIconsSet repaints the preset slots from the PenPresets
 * table.
 */
#include "app/ToolIcons.h"

#include "platform/Rnd.h"
#include "platform/raster/Canvas.h"
#include "pens/PenModel.h"
#include "pens/StringTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using plat::Bitmap;
using plat::Canvas;
using plat::Color;
using plat::TImageList;

// Any value with the RAINBOW bit set counts as rainbow, whatever its RGB part holds.
bool HasRainbowBit(int32_t color) {
    return (color & RAINBOW) != 0;
}

// The RGB part of a colour value; the dotted flag and the rainbow bit are not colours.
Color DrawColor(int32_t color) {
    // Keeps the low 24 bits only, so 0x12345678 draws as 0x345678.
    return static_cast<uint32_t>(color) & 0xFFFFFFu;
}

// A picture of the list's size, a copy of the base slot.
void CopyBase(Bitmap& picture, const TImageList& baseList, int32_t baseSlot) {
    // The size comes from the list, not from the base picture, so every copy matches the slots it
    // replaces.
    picture.SetSize(baseList.Width(), baseList.Height());
    picture.GetCanvas().Draw(0, 0, baseList.Picture(baseSlot));
}

// The transparent colour of a finished picture: its pixel at (height - 1, 0).
Color TransparencyKey(const Bitmap& picture) {
    // In SwatchPaint this pixel lies on the rectangle's olive frame, so the frame is keyed out and
    // only the fill stays opaque.
    return picture.PixelColor(picture.Height() - 1, 0);
}

void ReplaceByKey(TImageList& list, int32_t slot, const Bitmap& picture) {
    list.ReplaceMasked(slot, picture, TransparencyKey(picture));
}

struct Segment {
    // End points in picture pixels, drawn with MoveTo and LineTo.
    int32_t x1, y1, x2, y2;
};

// One-pixel lines in the colour; each leaves out its end point.
template <size_t N>
void DrawLines(Bitmap& picture, Color color, const std::array<Segment, N>& lines) {
    Canvas& canvas = picture.GetCanvas();
    // The pen is set on the canvas and stays set for any later drawing on the same picture.
    canvas.pen = plat::Pen{color, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    for (const Segment& s : lines) {
        canvas.MoveTo(s.x1, s.y1);
        canvas.LineTo(s.x2, s.y2);
    }
}

void SetPixel(Bitmap& picture, int32_t x, int32_t y, Color color) {
    // Coordinates outside the picture are dropped without drawing.
    if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) return;
    // Writes the pixel directly, bypassing the canvas pen and brush.
    picture.Row32(y)[x] = plat::ColorToPixel32(color);
}

Color Shade(Color c, double factor) {
    // Each channel is scaled, rounded and clamped to 0..255; for example, a channel of 200 at
    // factor 0.9 becomes 180.
    const auto part = [factor](int v) { return std::clamp(plat::Rnd(v * factor), 0, 255); };
    return plat::Rgb(part(plat::RedOf(c)), part(plat::GreenOf(c)), part(plat::BlueOf(c)));
}

// The pre-drawn ball of each standard colour (compared without the dotted flag).
struct StandardBall {
    int32_t color;
    int32_t baseSlot;
};
// The first match wins, and RAINBOW and FUDE_COLOR share the rainbow ball, so ten entries use nine
// base slots.
constexpr std::array<StandardBall, 10> kStandardBalls{{
    {RAINBOW, kBaseBallRainbow},
    {FUDE_COLOR, kBaseBallRainbow},
    {0xFFFF00, 5},
    {0xFF0000, 6},
    {0x000000, 7},
    {0xFF00FF, 8},
    {0x00FF00, 9},
    {0x0000FF, 10},
    {0x00FFFF, 11},
    {0xFFFFFF, 12},
}};

// The ball of any other colour: an ellipse rounded out by a few lines, then darker pixels
// along the lower right edge.
constexpr std::array<Segment, 7> kBallLines{{
    {7, 1, 9, 1},
    {4, 2, 11, 2},
    {2, 4, 2, 12},
    {1, 6, 1, 10},
    {5, 13, 11, 13},
    {13, 5, 13, 11},
    {3, 3, 3, 13},
}};

struct ShadedPixel {
    int32_t x, y;
    double factor;
};
// Applied after the ellipse and the lines, so these pixels overwrite them with darker shades of
// the same colour.
constexpr std::array<ShadedPixel, 19> kBallShading{{
    {1, 5, 0.95},  {12, 12, 0.9},  {4, 13, 0.9},   {13, 4, 0.9},  {12, 3, 0.9},
    {11, 2, 0.9},  {9, 1, 0.9},    {6, 1, 0.9},    {1, 10, 0.9},  {7, 14, 0.85},
    {8, 14, 0.85}, {11, 13, 0.85}, {13, 11, 0.85}, {14, 6, 0.85}, {14, 7, 0.85},
    {14, 8, 0.85}, {14, 9, 0.8},   {9, 14, 0.8},   {6, 14, 0.8},
}};

// The pen's tip and the stroke under it, as drawn in base slot 1.
constexpr std::array<Segment, 2> kPenColorLines{{{2, 14, 0, 16}, {2, 16, 17, 16}}};
// The highlighter's broad tip and its two-row stroke, as drawn in base slot 0.
constexpr std::array<Segment, 5> kMarkerColorLines{{
    {3, 13, 0, 16},
    {3, 14, 1, 16},
    {4, 14, 2, 16},
    {5, 15, 18, 15},
    {4, 16, 18, 16},
}};

// The stripe colours of the rainbow width bar: magenta, red, yellow, green, cyan, blue.
constexpr std::array<Color, 6> kWidthStripes{0xFF00FF, 0x0000FF, 0x00FFFF,
                                             0x00FF00, 0xFFFF00, 0xFF0000};

// A rainbow colour uses its pre-drawn rainbow base unchanged; any other colour redraws tip and
// stroke over the plain base. Because DrawLines leaves out end points, the pen lines set pixels
// (2,14) and (1,15) and row 16 over columns 2..16; the marker lines set the three tip diagonals,
// row 15 over columns 5..17 and row 16 over columns 4..17.
void PenOrMarkerPaint(int32_t color, int32_t slot, TImageList& list, const TImageList& baseList,
                      bool marker) {
    Bitmap picture;
    if (HasRainbowBit(color)) {
        CopyBase(picture, baseList, marker ? kBaseMarkerRainbow : kBasePenRainbow);
    } else {
        CopyBase(picture, baseList, marker ? kBaseMarker : kBasePen);
        if (marker)
            DrawLines(picture, DrawColor(color), kMarkerColorLines);
        else
            DrawLines(picture, DrawColor(color), kPenColorLines);
    }
    // The key is read only after drawing, from the finished picture.
    ReplaceByKey(list, slot, picture);
}

} // namespace

void SwatchPaint(int32_t color, int32_t slot, TImageList& dialogList) {
    Bitmap picture;
    if (HasRainbowBit(color)) {
        // The dialog list's own rainbow slot is copied into the target slot, at the dialog list's
        // size.
        CopyBase(picture, dialogList, kDialogSlotRainbow);
    } else {
        picture.SetSize(kSwatchWidth, kIconSize);
        Canvas& canvas = picture.GetCanvas();
        // The olive pen draws a 1-pixel frame, and the brush fills the inside with the colour.
        canvas.pen = plat::Pen{kOlive, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
        canvas.brush = plat::Brush{DrawColor(color), plat::BrushStyle::Solid};
        canvas.Rectangle(0, 0, kSwatchWidth, kIconSize);
    }
    ReplaceByKey(dialogList, slot, picture);
}

void PenIconPaint(int32_t color, int32_t slot, TImageList& list, const TImageList& baseList) {
    PenOrMarkerPaint(color, slot, list, baseList, false);
}

void MarkerIconPaint(int32_t color, int32_t slot, TImageList& list, const TImageList& baseList) {
    PenOrMarkerPaint(color, slot, list, baseList, true);
}

void ColorIconPaint(int32_t color, int32_t slot, TImageList& list, const TImageList& baseList) {
    // Masking with COLOR_KEY_MASK drops the flags that are not part of the colour, so flagged and
    // unflagged values find the same standard ball.
    const int32_t c = color & COLOR_KEY_MASK;
    Bitmap picture;
    const auto standard = std::find_if(kStandardBalls.begin(), kStandardBalls.end(),
                                       [c](const StandardBall& b) { return b.color == c; });
    if (standard != kStandardBalls.end()) {
        CopyBase(picture, baseList, standard->baseSlot);
    } else {
        // The ball is painted over the pre-drawn cyan ball, so only the pixels covered here by the
        // ellipse, lines and shading take the new colour.
        CopyBase(picture, baseList, kBaseBallCyan);
        const Color rgb = DrawColor(c);
        Canvas& canvas = picture.GetCanvas();
        canvas.pen = plat::Pen{rgb, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
        canvas.brush = plat::Brush{rgb, plat::BrushStyle::Solid};
        canvas.Ellipse(2, 2, 14, 14);
        DrawLines(picture, rgb, kBallLines);
        for (const ShadedPixel& p : kBallShading) SetPixel(picture, p.x, p.y, Shade(rgb, p.factor));
    }
    ReplaceByKey(list, slot, picture);
}

void WidthIconPaint(int32_t color, int32_t width, int32_t slot, TImageList& list) {
    // A width below 0 has no bar; keeping n >= 0 keeps the rows in order.
    const int32_t n = std::clamp(width, 0, 16);
    // For width 4: top = 14 / 2 - 1 = 6 and bottom = 10, so the bar covers rows 6..9 and the
    // shadow covers rows 10 and 11. For width 16: top = 0 and the shadow reaches row 17.
    const int32_t top = (kIconSize - n) / 2 - 1;
    const int32_t bottom = top + n;

    Bitmap picture;
    picture.SetSize(kIconSize, kIconSize);
    Canvas& canvas = picture.GetCanvas();
    canvas.brush = plat::Brush{kOlive, plat::BrushStyle::Solid};
    canvas.FillRect(plat::Rect{0, 0, kIconSize, kIconSize});

    for (int32_t y = top; y < bottom; ++y) {
        const int32_t k = y - top;
        for (int32_t x = 0; x < kIconSize; ++x) {
            Color c = DrawColor(color);
            if (HasRainbowBit(color)) {
                // Diagonal stripes 3 pixels wide, each row one pixel further left.
                const int32_t j = std::max(0, (x + k - 1) / 3);
                c = kWidthStripes[static_cast<size_t>(j % 6)];
            }
            SetPixel(picture, x, y, c);
        }
    }

    // A dark row and a lighter row under the bar, starting at column 2; the two left columns get
    // paler greys so the shadow fades in.
    for (int32_t x = 2; x < kIconSize; ++x) {
        SetPixel(picture, x, bottom, 0x5A5A5A);
        SetPixel(picture, x, bottom + 1, 0xA5A5A5);
    }
    SetPixel(picture, 0, bottom, 0xB5B5B5);
    SetPixel(picture, 1, bottom, 0x737373);
    SetPixel(picture, 0, bottom + 1, 0xC6C6C6);
    SetPixel(picture, 1, bottom + 1, 0xB5B5B5);

    // The bar and its shadow rows are opaque, the olive around them never shows.
    std::vector<bool> mask(static_cast<size_t>(kIconSize) * kIconSize, false);
    // All columns of rows top..bottom+1 (clamped to the picture) are opaque; every other row stays
    // transparent, so no key colour is needed.
    for (int32_t y = std::max(top, 0); y <= std::min(bottom + 1, kIconSize - 1); ++y)
        std::fill_n(mask.begin() + static_cast<ptrdiff_t>(y) * kIconSize, kIconSize, true);
    list.Replace(slot, picture, mask);
}

TActionText ColorActionText(int32_t i) {
    // An index out of range gives an empty caption and tag 0.
    if (i < 0 || i >= kPenColorCount) return {};
    const TPenColorE& entry = PenColors[static_cast<size_t>(i)];
    // For i = 3 the caption is the colour's name followed by "(&3)", and the tag is the colour
    // value from the table.
    return {entry.Name + QStringLiteral("(&%1)").arg(i), entry.Color};
}

TActionText WidthActionText(int32_t i) {
    if (i < 0 || i >= kPenWidthCount) return {};
    const int32_t width = PenWidths[static_cast<size_t>(i)];
    // The accelerator is one-based: for i = 0 the caption is the width word, the width, then
    // "(&1)".
    return {StringGet(TStringId::Width) + QStringLiteral(" %1(&%2)").arg(width).arg(i + 1), width};
}

TActionText ColorActionSet(int32_t i) {
    return ColorActionText(i);
}

TActionText ColorActionPaint(int32_t i, int32_t slot, TImageList& list,
                             const TImageList& baseList) {
    TActionText text = ColorActionSet(i);
    // Out of range, nothing is painted and the slot keeps its old picture; otherwise the text's
    // tag supplies the colour.
    if (i >= 0 && i < kPenColorCount) ColorIconPaint(text.Tag, slot, list, baseList);
    return text;
}

TActionText WidthActionSet(int32_t color, int32_t i, int32_t slot, TImageList& list) {
    TActionText text = WidthActionText(i);
    // Text.Tag is the width taken from PenWidths, so the bar shows menu width i drawn in the
    // colour passed in.
    if (i >= 0 && i < kPenWidthCount) WidthIconPaint(color, text.Tag, slot, list);
    return text;
}

void ColorIconsSet(int32_t color, TImageList& mainList, const TImageList& baseList,
                   const TWidthCommandSet& widthCommandSet) {
    ColorIconPaint(color, kSlotCurrentColor, mainList, baseList);
    PenIconPaint(color, kSlotPen, mainList, baseList);
    MarkerIconPaint(color, kSlotMarker, mainList, baseList);
    for (int32_t i = 0; i < kPenWidthCount; ++i) {
        const TActionText text = WidthActionSet(color, i, kSlotWidth0 + i, mainList);
        // An empty callback is skipped; the slots are still painted.
        if (widthCommandSet) widthCommandSet(i, text);
    }
    // The width button follows the current pen's own colour and width, not the colour argument.
    WidthIconPaint(CrPen.PenColor, CrPen.PenWidth, kSlotCurrentWidth, mainList);
}

void PresetIconsSet(TImageList& mainList, const TImageList& baseList) {
    for (int32_t i = 0; i < kPenPresetCount; ++i) {
        const TPenType& preset = PenPresets[static_cast<size_t>(i)];
        // A nonzero PenAlpha gets the pen picture; zero gets the highlighter. Each preset goes
        // into slot kSlotPreset0 + i.
        if (preset.PenAlpha != 0)
            PenIconPaint(preset.PenColor, kSlotPreset0 + i, mainList, baseList);
        else
            MarkerIconPaint(preset.PenColor, kSlotPreset0 + i, mainList, baseList);
    }
}
