#pragma once
// お手本を再生: the reference strokes of the characters on show written one after another
// at a writing pace (app/ModelSchedule), each growing along its path from its start with
// its number appearing, where the template draws the character (app/TemplateFit). It
// draws on the surface's screen overlay only: the stroke list, the ink layers, the
// composite, saved pictures, lessons and the undo history never see it, and when it ends
// (or is stopped, or the page changes under it) the screen shows the page as before.
//
// Pacing comes from an injected clock (milliseconds); a timer calls Step, and tests call
// Step themselves with a fake clock.

#include "app/ModelSchedule.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Geometry.h"
#include "strokes/StrokeOrderData.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

class QTimer;
class TPenImage;
struct TCharTable;
namespace plat {
class TInputInterrupt;
}

// A character to write: its column in the template's row, its reference strokes and
// where they lie on the page.
struct TModelChar {
    size_t column = 0;
    TRefChar ref;
    TCharFit fit;
};

// The characters of the template whose columns are chars that have reference strokes and a
// place on the page, in the row's order (its row, StrokeOrderRef, CharFitOf). Empty when
// there are none (no word on show, no data for its characters).
std::vector<TModelChar> ModelCharsOnShow(const TCharTable& chars);

class TModelPlayback : public QObject {
public:
    using TClock = std::function<int64_t()>;

    // clock: milliseconds of a steady clock; empty uses the system's tick count.
    explicit TModelPlayback(TPenImage& surface, TClock clock = {});
    ~TModelPlayback() override;

    // Writes the strokes of chars at the pace of speed (ReplaySpeed); false (and nothing
    // changes) when there is no stroke to write, the page has no size or a stroke is being
    // drawn. A playback already running starts over.
    bool Start(std::vector<TModelChar> chars, int32_t speed);
    // Draws what is due by now; at the end shows the page as before and stops.
    void Step();
    // Ends at once with the page shown as before. Nothing happens when not running.
    void Stop();
    bool Running() const { return running_; }
    // What is on show: the strokes written whole and the part of the next.
    TModelFrame Frame() const { return frame_; }

private:
    // Stroke i of the schedule drawn over part of its path on bitmap.
    void StrokeDraw(plat::Bitmap& bitmap, size_t i, double part, plat::Point origin = {});
    // The picture rectangle stroke i covers when drawn whole (found once, by drawing it
    // on a scratch picture around its character).
    plat::Rect StrokeBox(size_t i);
    // Copies rectangle r of the model written so far onto the overlay.
    void Restore(const plat::Rect& r);
    // The surface ended the overlay (the page changed): stop without touching it.
    void OverlayGone();
    void Finish();

    TPenImage& surface_;
    TClock clock_;
    QTimer* timer_ = nullptr;
    plat::TInputInterrupt* interrupt_ = nullptr;
    std::vector<TModelChar> chars_;
    std::vector<size_t> charOf_; // per scheduled stroke, its entry of chars_
    TModelSchedule schedule_;
    std::vector<plat::Rect> boxes_; // per scheduled stroke; empty until found
    std::vector<bool> boxKnown_;
    plat::Bitmap* overlay_ = nullptr;                // the surface's, while running
    plat::Bitmap written_{plat::PixelFormat::Rgb32}; // the page with the strokes written whole
    plat::Bitmap scratch_{plat::PixelFormat::Rgb32}; // where a stroke's box is found
    plat::Rect partial_;                             // the partly drawn stroke on the overlay
    TModelFrame frame_;
    size_t drawnWhole_ = 0; // strokes in written_
    int64_t start_ = 0;
    bool running_ = false;
};
