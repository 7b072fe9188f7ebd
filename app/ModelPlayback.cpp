/*
 * Plays the model strokes on the surface's screen overlay. Start turns the characters into one
 * path per stroke, schedules them, copies the overlay into written_ and starts a 20 ms timer. Each
 * Step reads the frame due by the injected clock, draws strokes that have become whole into
 * written_, copies changed rectangles back from written_ to erase the stroke drawn part-way, and
 * draws the growing stroke on the overlay. Each stroke's pixel box is found once on a scratch
 * bitmap and cached. Finish ends the overlay and frees the bitmaps; it runs at the schedule's end,
 * on Stop, on an input interrupt, or when the surface drops the overlay.
 */
#include "app/ModelPlayback.h"

#include "pages/CharColumns.h"
#include "app/ModelDraw.h"
#include "app/TemplateFit.h"
#include "platform/raster/Canvas.h"
#include "platform/raster/Color.h"
#include "platform/ui/Application.h"
#include "platform/ui/InputInterrupt.h"
#include "surface/PenImage.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kTickMs = 20; // 50 pictures a second
// A colour the model does not draw in: the scratch pixels left in it were not drawn.
constexpr plat::Color kKey = 0x030201;

// An empty rectangle adds nothing, so a dirty area can start empty and grow stroke by stroke.
plat::Rect Union(const plat::Rect& a, const plat::Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Clamps r to the picture from (0,0) to (width,height); anything wholly outside becomes the empty
// rectangle.
plat::Rect Clip(const plat::Rect& r, int32_t width, int32_t height) {
    plat::Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                 std::min(r.bottom, height)};
    if (c.IsEmpty()) return {};
    return c;
}

} // namespace

// Columns without reference data or with an invalid fit are skipped, but each kept entry holds its
// own column index, so the schedule still sees where one character ends and the next begins.
std::vector<TModelChar> ModelCharsOnShow(const TCharTable& table) {
    std::vector<TModelChar> chars;
    const TStrokeOrderData* data = StrokeOrderRef();
    if (data == nullptr) return chars;
    for (size_t column = 0; column < table.Row.chars.size(); ++column) {
        const TRefChar ref = data->Find(table.Row.chars[column]);
        if (ref.Empty()) continue;
        const TCharFit fit = CharFitOf(table, column);
        if (!fit.Valid()) continue;
        chars.push_back({column, ref, fit});
    }
    return chars;
}

TModelPlayback::TModelPlayback(TPenImage& surface, TClock clock)
    : surface_(surface), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return static_cast<int64_t>(plat::TickCount()); };
    // The timer and the interrupt are children of this object and are freed with it; the interrupt
    // stops playback when it fires and is armed only while running.
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, [this] { Step(); });
    interrupt_ = new plat::TInputInterrupt([this] { Stop(); }, this);
}

TModelPlayback::~TModelPlayback() {
    Stop();
}

bool TModelPlayback::Start(std::vector<TModelChar> chars, int32_t speed) {
    // Stopping first makes a second Start begin over rather than run two playbacks on one overlay.
    Stop();
    if (surface_.IsPenDown() || surface_.MouseF != 0) return false;
    std::vector<TModelPath> paths;
    std::vector<size_t> charOf;
    // paths and charOf stay parallel: scheduled stroke i belongs to chars[charOf[i]], and
    // StrokeDraw and StrokeBox look it up that way.
    for (size_t c = 0; c < chars.size(); ++c) {
        if (!chars[c].fit.Valid()) continue;
        for (size_t k = 0; k < chars[c].ref.StrokeCount(); ++k) {
            paths.push_back(
                {chars[c].column, k, ModelPathLength(chars[c].ref.Stroke(k), chars[c].fit)});
            charOf.push_back(c);
        }
    }
    if (paths.empty()) return false;
    overlay_ = surface_.ScreenOverlayBegin([this] { OverlayGone(); });
    // Nothing has been moved or changed yet, so a refused overlay leaves the playback as it was.
    if (overlay_ == nullptr) return false;
    chars_ = std::move(chars);
    charOf_ = std::move(charOf);
    schedule_ = ModelScheduleMake(paths, speed);
    boxes_.assign(paths.size(), {});
    boxKnown_.assign(paths.size(), false);
    written_.SetSize(overlay_->Width(), overlay_->Height());
    // written_ starts as a copy of the page on screen; Restore copies from it to undo what was
    // drawn over it.
    written_.GetCanvas().Draw(0, 0, *overlay_);
    partial_ = {};
    frame_ = {};
    drawnWhole_ = 0;
    start_ = clock_();
    running_ = true;
    interrupt_->Arm();
    timer_->start();
    // Draws the first frame without waiting for a tick.
    Step();
    return true;
}

void TModelPlayback::Step() {
    if (!running_) return;
    const TModelFrame frame = ModelFrameAt(schedule_, clock_() - start_);
    if (frame.ended) {
        Finish();
        return;
    }
    // Skips the redraw while the clock has not moved the frame, for example during a pause between
    // strokes.
    if (frame.whole == frame_.whole && frame.part == frame_.part) return;
    // Away with the stroke drawn part-way last time; strokes now whole go onto the page
    // written so far; the stroke under way is drawn over them.
    plat::Rect dirty = partial_;
    // Whole strokes go into written_, not only the overlay, so later Restores keep them on screen.
    for (; drawnWhole_ < frame.whole; ++drawnWhole_) {
        StrokeDraw(written_, drawnWhole_, 1.0);
        dirty = Union(dirty, StrokeBox(drawnWhole_));
    }
    Restore(dirty);
    partial_ = {};
    // After the last stroke, during the closing hold, whole equals the stroke count and nothing is
    // drawn part-way.
    if (frame.whole < schedule_.strokes.size() && frame.part > 0) {
        StrokeDraw(*overlay_, frame.whole, frame.part);
        partial_ = StrokeBox(frame.whole);
        dirty = Union(dirty, partial_);
    }
    frame_ = frame;
    surface_.ScreenOverlayShow(dirty);
}

void TModelPlayback::Stop() {
    if (running_) Finish();
}

void TModelPlayback::StrokeDraw(plat::Bitmap& bitmap, size_t i, double part, plat::Point origin) {
    const TModelChar& c = chars_[charOf_[i]];
    TCharFit fit = c.fit;
    // Shifting the fit by origin lets a stroke drawn on a bitmap whose top-left is page point
    // origin land on the same pixels as on the page.
    fit.ox -= origin.x;
    fit.oy -= origin.y;
    ModelStrokeDraw(bitmap.GetCanvas(), c.ref, fit, schedule_.strokes[i].stroke, part, true);
}

plat::Rect TModelPlayback::StrokeBox(size_t i) {
    // A box, empty or not, is found once per stroke; Finish clears the cache.
    if (boxKnown_[i]) return boxes_[i];
    // Drawn whole on a scratch picture in a key colour around its character (as far again
    // as the character's size on every side): the pixels drawn give the box. A stroke
    // drawn part-way covers part of it.
    const TCharFit& fit = chars_[charOf_[i]].fit;
    const TPointD a = fit.Map(0, 0);
    const TPointD b = fit.Map(109, 109);
    // Example: a at (100,200) and b at (150,250) give size 50 and a search region from (50,150) to
    // (200,300) before clipping to the page.
    const double size = std::max(b.x - a.x, b.y - a.y);
    const plat::Rect region = Clip(
        {static_cast<int32_t>(std::floor(a.x - size)), static_cast<int32_t>(std::floor(a.y - size)),
         static_cast<int32_t>(std::ceil(b.x + size)), static_cast<int32_t>(std::ceil(b.y + size))},
        written_.Width(), written_.Height());
    plat::Rect box;
    if (!region.IsEmpty()) {
        scratch_.SetSize(region.Width(), region.Height());
        plat::Canvas& canvas = scratch_.GetCanvas();
        canvas.brush = {kKey, plat::BrushStyle::Solid};
        canvas.FillRect({0, 0, region.Width(), region.Height()});
        StrokeDraw(scratch_, i, 1.0, {region.left, region.top});
        const uint32_t key = plat::ColorToPixel32(kKey);
        // The start values are inverted, so right > left afterwards only if at least one pixel
        // differs from the key colour.
        int32_t left = region.Width(), top = region.Height(), right = 0, bottom = 0;
        for (int32_t y = 0; y < scratch_.Height(); ++y) {
            const uint32_t* row = scratch_.Row32(y);
            for (int32_t x = 0; x < scratch_.Width(); ++x) {
                if (row[x] == key) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        // One pixel more on every side for the smoothing at a line's end drawn part-way.
        if (right > left)
            box = Clip({region.left + left - 1, region.top + top - 1, region.left + right + 1,
                        region.top + bottom + 1},
                       written_.Width(), written_.Height());
    }
    boxes_[i] = box;
    boxKnown_[i] = true;
    return box;
}

void TModelPlayback::Restore(const plat::Rect& r) {
    // Clipped to the area both bitmaps share; rows are copied as 32-bit pixels straight from
    // written_.
    const plat::Rect c = Clip(r, std::min(written_.Width(), overlay_->Width()),
                              std::min(written_.Height(), overlay_->Height()));
    if (c.IsEmpty()) return;
    for (int32_t y = c.top; y < c.bottom; ++y)
        std::memcpy(overlay_->Row32(y) + c.left, written_.Row32(y) + c.left,
                    static_cast<size_t>(c.Width()) * sizeof(uint32_t));
}

void TModelPlayback::OverlayGone() {
    // Cleared before Finish so that Finish does not end an overlay the surface has already ended.
    overlay_ = nullptr;
    if (running_) Finish();
}

void TModelPlayback::Finish() {
    running_ = false;
    timer_->stop();
    interrupt_->Disarm();
    if (overlay_ != nullptr) {
        overlay_ = nullptr;
        surface_.ScreenOverlayEnd();
    }
    // Marks the frame as ended so Frame() reports that playback is over after a stop.
    frame_.ended = true;
    chars_.clear();
    charOf_.clear();
    written_.SetSize(0, 0);
    scratch_.SetSize(0, 0);
    partial_ = {};
}
