#include "pages/Whiteboard.h"

#include "pages/PracticeGuides.h"
#include "platform/raster/Canvas.h"
#include "settings/Settings.h"

void BoardPaint(plat::Bitmap& bitmap, int32_t width, int32_t height) {
    plat::Canvas& canvas = bitmap.GetCanvas();
    canvas.pen = {WBBrushColor, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    canvas.brush = {WBBrushColor, plat::BrushStyle::Solid};
    canvas.Rectangle(0, 0, width, height);

    // Practice squares under the grid lines, their lines on ruled ones (GuideFieldSide).
    // Without any grid they keep the rhythm of the rows that would be ruled.
    if (PracticeGuides) {
        const bool rows = WBHorizontalLine || !WBVerticalLine;
        GuideFieldPaint(canvas, width, height,
                        GuideFieldSide(rows ? WBHWidth : 0, WBVerticalLine ? WBVWidth : 0));
    }

    canvas.pen = {WBPenColor, 1, plat::PenStyle::Solid, plat::PenMode::Copy};
    // A spacing below 1 would never reach the far edge; such a grid is not drawn.
    if (WBHorizontalLine && WBHWidth >= 1) {
        for (int64_t y = 0; y < height;) {
            y += WBHWidth;
            canvas.MoveTo(0, static_cast<int32_t>(y));
            canvas.LineTo(width, static_cast<int32_t>(y));
        }
    }
    if (WBVerticalLine && WBVWidth >= 1) {
        for (int64_t x = 0; x < width;) {
            x += WBVWidth;
            canvas.MoveTo(static_cast<int32_t>(x), 0);
            canvas.LineTo(static_cast<int32_t>(x), height);
        }
    }
}
