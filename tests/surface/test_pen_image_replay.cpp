// Replay of a stroke list: a page rebuilt from its list equals the page as it was drawn,
// byte for byte, in the composite and both ink layers.

#include "SurfaceFixture.h"
#include "support/ModuleState.h"

#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

using namespace surfacetest;
using plat::MouseButton;
using plat::Point;

namespace {

// Counts the bytes where a and b differ and reports the count together with the first differing
// byte. Equal buffers give an empty string, so Differences shows only the layers that differ;
// buffers of different sizes are reported by size alone.
std::string FirstDifference(const char* layer, const std::vector<uint8_t>& a,
                            const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::string(layer) + ": sizes differ\n";
    size_t count = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && count++ == 0) first = i;
    if (count == 0) return {};
    std::ostringstream out;
    out << layer << ": " << count << " bytes differ, first at byte " << first << " ("
        << int(a[first]) << " vs " << int(b[first]) << ")\n";
    return out.str();
}

// The three layer reports joined in order: composite, colour, coverage; empty when all three
// match.
std::string Differences(const LayerBytes& a, const LayerBytes& b) {
    return FirstDifference("Bitmap", a.composite, b.composite) +
           FirstDifference("PBitmap", a.colour, b.colour) +
           FirstDifference("ABitmap", a.coverage, b.coverage);
}

// Draws through the surface's mouse handlers, then clears the layers and replays the list,
// comparing all three layers byte for byte with the live result.
class ReplayTest : public SurfaceTest {
protected:
    // Global settings changed by one run, such as NumbersOnTop, PenRevise or EndNumber, are put
    // back before the surface is rebuilt, so every run starts alike.
    void ResetAll() {
        ModuleStateReset();
        Make();
    }

    // Clears the layers as the named caller does and replays the list.
    LayerBytes Replayed(bool viaErase) {
        // BitmapErase(true) keeps the list and clears only the layers, as the erase test shows;
        // both ways of clearing before a replay are covered.
        if (viaErase)
            img->BitmapErase(true);
        else
            img->ClearLayers();
        img->PenListPlay(false);
        return Layers();
    }

    // Smoothed strokes of several lengths (polylines and Bézier chains) at point step v.
    void SmoothingStrokes(int32_t v) {
        // Smoothing is turned on with step v; InkApply follows the setting changes, as it does
        // everywhere in these tests.
        PenRevise = 1;
        PenReviseValue = v;
        InkApply();
        UsePen({0x0000FF, 4, PEN_KIND_PEN});
        // Point counts 3, 4, 5, 7 and 13 give smoothed strokes of several lengths; a negative dy
        // turns the zig-zag the other way.
        Zigzag(10, 20, 3, 20, 15);
        Zigzag(80, 20, 4, 20, 15);
        Zigzag(10, 60, 5, 20, 25);
        Zigzag(10, 100, 7, 20, -25);
        Zigzag(60, 120, 13, 10, 20);
        // A rainbow highlighter while smoothing, which keeps one colour per stroke.
        UsePen({RAINBOW, 8, PEN_KIND_HIGHLIGHTER}); // per-stroke colour while smoothing
        Zigzag(120, 50, 9, 8, 30);
        Zigzag(120, 90, 9, 8, 30);
        // DOTTED_FLAG is ORed into the colour word.
        UsePen({0x00FF00 | DOTTED_FLAG, 6, PEN_KIND_PEN});
        Zigzag(5, 140, 11, 18, -50);
        UsePen({0x884400, 1, PEN_KIND_PEN});
        Zigzag(30, 5, 9, 18, 30);
    }

    // Ink poked into the layers at (10, 75) without composing it.
    void PokeInk() {
        // One colour pixel at (10, 75) plus the 3 × 3 block of coverage around (20, 150), its
        // place on the coverage grid at twice the page's scale, all at full coverage. This ink is
        // not composed, so any later compose that reaches it shows up in the composite.
        img->PBitmap.Row32(75)[10] = 0x00FF0000;
        for (int32_t y = 150; y <= 152; ++y)
            for (int32_t x = 20; x <= 22; ++x) img->ABitmap.ScanLine(y)[x] = 255;
    }

    // A shape drag with the same modifiers held from the press to the release.
    void Shape(plat::ShiftState shift, std::initializer_list<Point> points) {
        // The same modifiers from press to release, so the shape they pick stays in force for the
        // whole drag.
        Stroke(points, MouseButton::Left, shift);
    }

    // An arc: Ctrl+Alt from the centre to the radius point, then Alt let go.
    void Arc(Point centre, Point radius, Point end) {
        // Ctrl+Alt from the press through the radius point; Alt is then let go for the last move
        // and for the release.
        img->MouseDown(MouseButton::Left, plat::ssCtrl | plat::ssAlt, centre.x, centre.y);
        img->MouseMove(plat::ssCtrl | plat::ssAlt, radius.x, radius.y);
        img->MouseMove(plat::ssCtrl, end.x, end.y);
        img->MouseUp(MouseButton::Left, plat::ssCtrl, end.x, end.y);
    }

    // Stroke-order strokes with overlapping discs, then a pen, a highlighter, a smoothed
    // stroke and an eraser across them, and ink over what the eraser left of a disc.
    void CrossingDiscs(bool onTop) {
        // NumbersOnTop decides whether the crossing ink leaves the discs above it; InkApply
        // carries the change to the surface.
        NumbersOnTop = onTop;
        InkApply();
        // The same sequence twice, once at each height, so the second set crosses discs drawn
        // earlier on the page.
        for (const int32_t y : {30, 100}) {
            UseStrokeOrderPen();
            Stroke({{30, y}, {90, y}});
            Stroke({{40, y - 5}, {95, y + 5}}); // its start disc overlaps the first
            UsePen({0x0000FF, 8, PEN_KIND_PEN});
            Stroke({{30, y - 25}, {30, y + 25}}); // through the first start disc
            UsePen({0x00FFFF, 16, PEN_KIND_HIGHLIGHTER});
            Stroke({{10, y}, {120, y + 10}});
            // Smoothing is on only for the zig-zag and off again before the eraser.
            PenRevise = 1;
            InkApply();
            UsePen({0x00AA00, 6, PEN_KIND_PEN});
            Zigzag(70, y - 20, 6, 8, 30); // smoothed, over the end discs
            PenRevise = 0;
            InkApply();
            // Eraser mode with PL_UP set to PE_UP, so the eraser's strokes end with a plain pen-up
            // rather than a numbered one.
            EraseDefault = 1;
            img->SetMMode(kModeEraser, false);
            img->PL_UP = PE_UP;
            Stroke({{95, y + 5}, {96, y + 5}}); // erases part of an end disc
            // A pen drawn right after the eraser, over what it left of the end disc.
            UsePen({0xFF0000, 4, PEN_KIND_PEN});
            Stroke({{85, y - 20}, {100, y + 20}}); // and ink over what is left
        }
    }

    // A zig-zag of n points from (x, y), dx to the right, alternating dy up and down.
    void Zigzag(int32_t x, int32_t y, int32_t n, int32_t dx, int32_t dy,
                MouseButton button = MouseButton::Left) {
        // Odd-numbered points are offset by dy and even ones lie on y. The release is always on y,
        // so with an even n it adds a last step of dy: for n = 4, x = 10, dx = 20 the moves end at
        // (70, y + dy) and the release is at (70, y).
        img->MouseDown(button, 0, x, y);
        for (int32_t i = 1; i < n; ++i) img->MouseMove(0, x + i * dx, y + (i % 2 ? dy : 0));
        img->MouseUp(button, 0, x + (n - 1) * dx, y);
    }
};

// A named drawing that ReplayEqualsLiveDrawing runs live, then replays and compares.
struct Scenario {
    const char* name;
    std::function<void()> draw;
};

TEST_F(ReplayTest, ReplayEqualsLiveDrawing) {
    const Scenario scenarios[] = {
        {"freehand pens of every width",
         [&] {
             // Widths 1 to 16, the colour changing with each width, each one a 12-point zig-zag.
             const int32_t widths[] = {1, 2, 4, 8, 16};
             for (int32_t i = 0; i < 5; ++i) {
                 UsePen({i % 2 ? 0xFF0000 : 0x000000, widths[i], PEN_KIND_PEN});
                 Zigzag(10, 15 + 28 * i, 12, 15, 9);
             }
             UsePen({0x00AA00, 1, PEN_KIND_PEN});
             // A one-point stroke; then one with a step of a single pixel between two of its
             // points.
             Stroke({{30, 30}}); // a one-pixel dot
             Stroke({{100, 5}, {100, 145}, {101, 145}, {190, 60}});
         }},
        {"highlighter over and under pen ink",
         [&] {
             UsePen({0x00FFFF, 16, PEN_KIND_HIGHLIGHTER});
             Zigzag(10, 40, 8, 25, 30);
             UsePen({0x0000FF, 4, PEN_KIND_PEN});
             Stroke({{50, 10}, {60, 140}});
             UsePen({0xFF00FF, 2, PEN_KIND_HIGHLIGHTER});
             Zigzag(20, 100, 10, 18, -40);
         }},
        {"smoothing pen, step 1", [&] { SmoothingStrokes(1); }},
        {"smoothing pen, step 2", [&] { SmoothingStrokes(2); }},
        {"smoothing pen, step 0", [&] { SmoothingStrokes(0); }},
        {"rainbow and dotted pens",
         [&] {
             UsePen({RAINBOW, 6, PEN_KIND_PEN});
             Zigzag(10, 30, 19, 10, 12);
             UsePen({RAINBOW | DOTTED_FLAG, 4, PEN_KIND_HIGHLIGHTER});
             Zigzag(10, 80, 19, 10, 12);
             UsePen({0xFF0000 | DOTTED_FLAG, 3, PEN_KIND_PEN});
             Zigzag(10, 120, 25, 7, 10);
         }},
        {"eraser",
         [&] {
             UsePen({0x0000FF, 8, PEN_KIND_PEN});
             // Six strokes right across the page, 25 pixels apart, for the eraser to cut.
             for (int32_t y = 20; y < 150; y += 25) Stroke({{5, y}, {195, y}});
             UsePen({0x00FF00, 16, PEN_KIND_HIGHLIGHTER});
             Stroke({{5, 5}, {195, 145}});
             EraseDefault = 1;
             img->SetMMode(3, false);
             img->PL_UP = PE_UP;
             Zigzag(20, 10, 8, 20, 40);
             Stroke({{150, 45}}); // a click with the eraser
             // EraseDefault 2, with a right-button stroke drawn by the pen.
             EraseDefault = 2;
             UsePen({0x000000, 2, PEN_KIND_PEN});
             Stroke({{60, 130}, {180, 10}}, MouseButton::Right);
             Stroke({{10, 70}, {190, 72}});
         }},
        {"random walks winding back across themselves and each other",
         [&] {
             // Replay writes a stroke's pixels once, whatever rows it crosses again;
             // strokes of one colour follow each other, others and the eraser cross them.
             std::mt19937 rng(1616);
             // The first pen is listed twice, so it is drawn twice as often and strokes of one
             // colour often follow each other.
             const TPenType pens[] = {{0x0000FF, 16, PEN_KIND_PEN},
                                      {0x0000FF, 16, PEN_KIND_PEN},
                                      {0x00AA00, 1, PEN_KIND_PEN},
                                      {0xFF00FF, 8, PEN_KIND_HIGHLIGHTER},
                                      {0x000000, 5, PEN_KIND_PEN}};
             for (int32_t k = 0; k < 12; ++k) {
                 // The tenth stroke is the eraser; every other one draws with a random pen.
                 const bool eraser = k == 9;
                 if (eraser) {
                     EraseDefault = 1;
                     img->SetMMode(3, false);
                     img->PL_UP = PE_UP;
                 } else {
                     UsePen(pens[rng() % 5]);
                 }
                 // Starts may lie outside the page, and each of 5 to 44 steps moves at most 20
                 // pixels on each axis, so the walks cross the edges and their own path.
                 int32_t x = static_cast<int32_t>(rng() % 220) - 10;
                 int32_t y = static_cast<int32_t>(rng() % 170) - 10;
                 img->MouseDown(MouseButton::Left, 0, x, y);
                 const int32_t n = 5 + static_cast<int32_t>(rng() % 40);
                 for (int32_t i = 0; i < n; ++i) {
                     x += static_cast<int32_t>(rng() % 41) - 20;
                     y += static_cast<int32_t>(rng() % 41) - 20;
                     img->MouseMove(0, x, y);
                 }
                 img->MouseUp(MouseButton::Left, 0, x, y);
             }
         }},
        {"stroke-order pen with discs",
         [&] {
             UseStrokeOrderPen();
             int32_t counts[2] = {0, 0};
             // The callback hands over the count before it is incremented; the stroke that follows
             // is numbered one higher. Left presses at x < 100 hand 0 and then 1, for strokes
             // numbered 1 and 2.
             img->SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t x, int32_t) {
                 // Only presses with the stroke-order colour are counted, so the rainbow zig-zag
                 // records no counter element.
                 if (img->PenColor == FUDE_COLOR) img->PenOrderAdd(counts[x < 100 ? 0 : 1]++);
             });
             Stroke({{30, 20}, {40, 50}, {45, 80}});
             Stroke({{140, 20}, {150, 60}});
             Stroke({{20, 110}, {70, 115}, {90, 120}});
             Stroke({{170, 120}});
             UsePen({RAINBOW, 4, PEN_KIND_PEN}); // moves the shared counter
             Zigzag(60, 60, 15, 8, 10);
             UseStrokeOrderPen();
             Stroke({{120, 100}, {160, 140}});
             img->SetOnPenDown(nullptr);
         }},
        {"crowded starts: each start disc moves clear of the discs before it",
         [&] {
             // No end discs, so only start discs take part in the crowding.
             EndNumber = false;
             InkApply();
             UseStrokeOrderPen();
             // In the middle of the small page: room around them for the larger discs of the
             // classroom display too (56 pixels across).
             const Point starts[] = {{100, 75}, {102, 76}, {98, 78}, {101, 73}};
             int32_t k = 0;
             for (const Point& p : starts) {
                 // The ends fan out: (150, 135), (132, 136), (108, 138) and (91, 133).
                 Stroke({p, {p.x + 50 - 20 * k, p.y + 60}});
                 ++k;
             }
             const std::vector<surface::PlacedDisc>& placed = img->PlacedDiscs;
             ASSERT_EQ(placed.size(), std::size(starts));
             // The first disc stays on its start, each later one is moved off its start and lies
             // clear of every disc placed before it.
             EXPECT_EQ(placed[0].centre, starts[0]);
             int32_t tied = 0;
             for (size_t j = 1; j < placed.size(); ++j) {
                 EXPECT_NE(placed[j].centre, starts[j]) << j;
                 for (size_t i = 0; i < j; ++i)
                     EXPECT_GE(surface::DiscClearance(placed[j].centre, placed[j].r, placed[i]), 0)
                         << i << " and " << j;
                 // A disc moved off its start keeps a leader to it: outside its outline,
                 // towards the start, the dark line of the leader shows (where the strokes'
                 // ink has not covered it).
                 const TOrderDisc disc{placed[j].centre, placed[j].r, 0, 0, 0, 255};
                 // Only discs that want a leader are checked; tied counts them, and at least one
                 // must have a leader.
                 if (!TInkEngine::DiscLeaderWanted(starts[j], disc)) continue;
                 ++tied;
                 // Walks from 3.5 pixels outside the outline towards the start in steps of one
                 // pixel. Each point counts as dark when its colour is black and its coverage,
                 // sampled at twice the coordinates, is full.
                 const double dx = starts[j].x - disc.centre.x, dy = starts[j].y - disc.centre.y;
                 const double d = std::hypot(dx, dy);
                 int32_t dark = 0;
                 for (double out = disc.r + 3.5; out < d; out += 1) {
                     const Point q{static_cast<int32_t>(std::lround(disc.centre.x + dx * out / d)),
                                   static_cast<int32_t>(std::lround(disc.centre.y + dy * out / d))};
                     dark += (img->PBitmap.Row32(q.y)[q.x] & 0xFFFFFF) == 0 &&
                             img->ABitmap.ScanLine(2 * q.y)[2 * q.x] == 255;
                 }
                 EXPECT_GT(dark, 0) << j;
             }
             EXPECT_GT(tied, 0);
         }},
        {"crowded starts with end discs, numbers on top, an eraser through them",
         [&] {
             NumbersOnTop = true;
             InkApply();
             UseStrokeOrderPen();
             // Integer halving gives starts (100, 70), (103, 71), (98, 69) and (104, 72), with
             // ends at x 130, 100, 150 and 90 on row 120.
             for (const int32_t dx : {0, 3, -2, 4})
                 Stroke({{100 + dx, 70 + dx / 2}, {130 - 10 * dx, 120}});
             UsePen({0x0000FF, 8, PEN_KIND_PEN});
             Stroke({{80, 60}, {140, 90}}); // over the discs: they are painted again
             // The eraser over the first start must take at least one placed disc away.
             const size_t before = img->PlacedDiscs.size();
             EraseDefault = 1;
             img->SetMMode(kModeEraser, false);
             img->PL_UP = PE_UP;
             Stroke({{100, 70}, {101, 70}}); // takes the first start disc
             EXPECT_LT(img->PlacedDiscs.size(), before);
             UseStrokeOrderPen();
             // New discs placed where the erased one was, so the placing must see the room that
             // was freed.
             Stroke({{101, 71}, {60, 20}});
             Stroke({{99, 69}, {40, 30}});
         }},
        {"crossing strokes over discs, numbers on top", [&] { CrossingDiscs(true); }},
        {"crossing strokes over discs, numbers under later ink", [&] { CrossingDiscs(false); }},
        {"random stroke-order strokes across each other's discs, numbers on top",
         [&] {
             // Replay paints the discs a stroke touched once, at the stroke's end; live
             // drawing paints them after every segment. Strokes wind over discs of every
             // size, and pens, a rainbow, a smoothed stroke and the eraser cross them.
             NumbersOnTop = true;
             InkApply();
             std::mt19937 rng(1617);
             int32_t counter = 0;
             // Only stroke-order presses in pen mode are numbered, but the counter advances on
             // every press. After 12 it jumps: 95 + 12 % 7 = 100, which is over 99 and becomes 990
             // to 993. From 990 it goes to 95 + 3 = 98, then 95, 99 and 96, so the numbers keep
             // running through one, two and three digits.
             img->SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t, int32_t) {
                 if (img->PenColor == FUDE_COLOR && img->MMode == kModePen)
                     img->PenOrderAdd(counter);
                 counter = counter < 12 ? counter + 1 : 95 + counter % 7; // 1-3 digits
                 if (counter > 99) counter = 990 + static_cast<int32_t>(rng() % 4);
             });
             for (int32_t k = 0; k < 40; ++k) {
                 // Six in ten are stroke-order strokes; the others are split evenly among rainbow,
                 // highlighter, smoothed pen and eraser.
                 const uint32_t kind = rng() % 10;
                 if (kind < 6) {
                     UseStrokeOrderPen();
                 } else if (kind == 6) {
                     UsePen({RAINBOW, 4 + static_cast<int32_t>(rng() % 12), PEN_KIND_PEN});
                 } else if (kind == 7) {
                     UsePen({0x00FFFF, 16, PEN_KIND_HIGHLIGHTER});
                 } else if (kind == 8) {
                     PenRevise = 1;
                     InkApply();
                     UsePen({0x00AA00, 6, PEN_KIND_PEN});
                 } else {
                     // Any of the three erase settings 0, 1 and 2.
                     EraseDefault = static_cast<int32_t>(rng() % 3);
                     img->SetMMode(kModeEraser, false);
                     img->PL_UP = PE_UP;
                 }
                 int32_t x = static_cast<int32_t>(rng() % 220) - 10;
                 int32_t y = static_cast<int32_t>(rng() % 170) - 10;
                 img->MouseDown(MouseButton::Left, 0, x, y);
                 // n can be 0: a press and a release at one point.
                 const int32_t n = static_cast<int32_t>(rng() % 25);
                 for (int32_t i = 0; i < n; ++i) {
                     // One step in six stays on the same point, so moves of zero length occur.
                     if (rng() % 6 != 0) { // else the same point again
                         x += static_cast<int32_t>(rng() % 51) - 25;
                         y += static_cast<int32_t>(rng() % 51) - 25;
                     }
                     img->MouseMove(0, x, y);
                 }
                 img->MouseUp(MouseButton::Left, 0, x, y);
                 // Smoothing is turned off after every stroke, so it applies only to the stroke
                 // drawn with kind 8.
                 PenRevise = 0;
                 InkApply();
             }
             img->SetOnPenDown(nullptr);
         }},
        {"stroke-order numbers across their wrap to 0",
         [&] {
             UseStrokeOrderPen();
             bool first = true;
             img->SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t, int32_t) {
                 // Only the first press hands over a count. The strokes are numbered 992, 993, 0
                 // and 1, so the counter runs on by one per stroke and wraps after 993.
                 if (first) img->PenOrderAdd(kStrokeOrderCycle - 3);
                 first = false;
             });
             // Numbered 992, 993, 0 and 1: live and replay must wrap alike.
             Stroke({{30, 20}, {40, 50}});
             Stroke({{140, 20}, {150, 60}});
             Stroke({{20, 110}, {70, 115}});
             Stroke({{150, 110}, {170, 130}});
             // Live drawing ends on 1; the replay comparison checks that the pixels wrap alike.
             EXPECT_EQ(PenCounter, 1);
             img->SetOnPenDown(nullptr);
         }},
        {"stroke-order pen with smoothing, no end discs",
         [&] {
             PenRevise = 1;
             // Smoothing with start discs only.
             EndNumber = false;
             InkApply();
             UseStrokeOrderPen();
             Zigzag(20, 30, 8, 20, 20);
             Zigzag(20, 100, 3, 30, 20);
         }},
        {"pen pressure",
         [&] {
             PenPressure = true;
             InkApply();
             UsePen({0x000000, 16, PEN_KIND_PEN});
             Stroke({{10, 10}, {11, 10}, {12, 11}, {12, 12}, {13, 12}});
             // Steps of 12 pixels at a time against the short steps of the first stroke.
             Zigzag(10, 60, 30, 12, 8); // fast: thins out and vanishes
             UsePen({0x0000FF, 8, PEN_KIND_HIGHLIGHTER});
             Zigzag(20, 110, 20, 4, 3);
         }},
        {"right press cuts a stroke short",
         [&] {
             PenRevise = 1;
             InkApply();
             // The left press is never released before the right press, so the smoothing stroke is
             // cut off before it finishes.
             UsePen({0xFF0000, 6, PEN_KIND_PEN}); // smoothing stroke that is never finished
             img->MouseDown(MouseButton::Left, 0, 20, 20);
             img->MouseMove(0, 60, 40);
             img->MouseMove(0, 90, 30);
             // The right press comes while the left is held; in the first case the right is
             // released first, in the second the left.
             img->MouseDown(MouseButton::Right, plat::ssLeft | plat::ssRight, 90, 30);
             img->MouseMove(plat::ssRight, 120, 60);
             img->MouseUp(MouseButton::Right, 0, 120, 60);
             img->MouseUp(MouseButton::Left, 0, 120, 60);
             PenRevise = 0;
             InkApply();
             UsePen({0x0000FF, 6, PEN_KIND_PEN});
             img->MouseDown(MouseButton::Left, 0, 20, 100);
             img->MouseMove(0, 60, 120);
             img->MouseDown(MouseButton::Right, plat::ssLeft | plat::ssRight, 60, 120);
             img->MouseMove(plat::ssRight, 80, 90);
             img->MouseUp(MouseButton::Left, plat::ssRight, 80, 90);
             img->MouseUp(MouseButton::Right, 0, 80, 90);
             Stroke({{10, 130}, {190, 135}});
         }},
        {"strokes past the picture's edges",
         [&] {
             // Points outside the page on every side, for the highlighter, the pen, the
             // stroke-order discs near the corner and the eraser.
             UsePen({0x00FF00, 12, PEN_KIND_HIGHLIGHTER});
             Stroke({{-30, -20}, {0, 0}, {250, 170}});
             UsePen({0x000000, 4, PEN_KIND_PEN});
             Stroke({{199, 0}, {199, 149}, {0, 149}});
             UseStrokeOrderPen();
             Stroke({{2, 2}, {5, 140}});
             img->SetMMode(3, false);
             img->PL_UP = PE_UP;
             Stroke({{0, 75}, {400, 75}});
         }},
        {"eraser that kept the numbered pen-up",
         [&] {
             UseStrokeOrderPen();
             Stroke({{40, 20}, {60, 130}});
             // PL_UP is not set back to PE_UP here, unlike the other eraser scenarios.
             img->SetMMode(3, false); // PL_UP still PE_UP_ORDER: no discs, live or replayed
             Stroke({{10, 75}, {190, 75}});
         }},
        {"shapes of every kind",
         [&] {
             UsePen({0x0000FF, 4, PEN_KIND_PEN});
             // Ctrl drags a line; the other modifier sets give the other shapes.
             Shape(plat::ssCtrl, {{10, 10}, {90, 40}, {60, 70}});
             Shape(plat::ssCtrl, {{120, 20}}); // a dot
             Shape(plat::ssCtrl | plat::ssShift, {{20, 80}, {70, 140}});
             UsePen({0x00AA00, 8, PEN_KIND_HIGHLIGHTER});
             Shape(plat::ssCtrl | plat::ssAlt, {{120, 90}, {150, 100}});
             Arc({100, 75}, {140, 75}, {100, 20});
             UsePen({0x884400, 1, PEN_KIND_PEN});
             Shape(plat::ssAlt, {{30, 30}, {190, 140}});
             Shape(plat::ssAlt | plat::ssShift, {{150, 10}, {180, 70}});
             // Drawn from the bottom-right corner back towards the top left.
             Shape(plat::ssCtrl | plat::ssShift, {{198, 148}, {150, 120}}); // drawn backwards
         }},
        {"rainbow and dotted shapes",
         [&] {
             UsePen({RAINBOW, 6, PEN_KIND_PEN});
             Shape(plat::ssCtrl, {{10, 10}, {190, 60}});
             // Three pixels long, too short for the rainbow to change colour.
             Shape(plat::ssCtrl, {{10, 140}, {13, 141}}); // too short for a colour change
             Shape(plat::ssCtrl | plat::ssShift, {{20, 70}, {90, 130}});
             Shape(plat::ssCtrl | plat::ssShift, {{100, 100}, {104, 103}});
             Shape(plat::ssCtrl | plat::ssAlt, {{140, 100}, {170, 110}});
             UsePen({RAINBOW | DOTTED_FLAG, 4, PEN_KIND_HIGHLIGHTER});
             Shape(plat::ssAlt, {{40, 20}, {160, 90}});
             UsePen({0xFF0000 | DOTTED_FLAG, 3, PEN_KIND_PEN});
             Arc({60, 90}, {60, 60}, {90, 100});
             Shape(plat::ssCtrl | plat::ssShift, {{5, 5}, {195, 145}});
         }},
        {"shapes with the smoothing pen and pen pressure",
         [&] {
             PenRevise = 1;
             PenPressure = true;
             InkApply();
             UsePen({0x0000FF, 6, PEN_KIND_PEN});
             Zigzag(10, 20, 6, 20, 15);
             Shape(plat::ssCtrl, {{10, 60}, {190, 70}});
             Shape(plat::ssCtrl | plat::ssShift, {{20, 80}, {90, 140}});
             Shape(plat::ssAlt, {{100, 80}, {190, 140}});
             Arc({60, 40}, {80, 40}, {40, 40});
         }},
        {"stroke-order shapes",
         [&] {
             UseStrokeOrderPen();
             int32_t counts[2] = {0, 0};
             img->SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t x, int32_t) {
                 if (img->PenColor == FUDE_COLOR) img->PenOrderAdd(counts[x < 100 ? 0 : 1]++);
             });
             Stroke({{30, 20}, {40, 50}});
             Shape(plat::ssCtrl, {{20, 70}, {80, 90}});
             Shape(plat::ssCtrl, {{150, 30}}); // a numbered dot
             Shape(plat::ssCtrl | plat::ssShift, {{110, 60}, {160, 90}});
             Shape(plat::ssCtrl | plat::ssAlt, {{50, 120}, {70, 120}});
             Arc({150, 120}, {175, 120}, {150, 95});
             Shape(plat::ssAlt, {{20, 100}, {90, 145}});
             Stroke({{120, 20}, {190, 40}});
             img->SetOnPenDown(nullptr);
         }},
        {"stroke-order shapes between strokes on a word of one character",
         [&] {
             // No counter elements: the numbers run on, and only the strokes with discs
             // (freehand and the line) move them.
             UseStrokeOrderPen();
             // No callback, so there are no counter elements. The three freehand strokes and the
             // Ctrl line move the counter, 4 in all; the other shapes leave it as it is.
             Stroke({{30, 20}, {40, 50}});
             Shape(plat::ssCtrl | plat::ssShift, {{110, 60}, {160, 90}});
             Stroke({{60, 20}, {70, 50}});
             Shape(plat::ssCtrl | plat::ssAlt, {{50, 120}, {70, 120}});
             Arc({150, 120}, {175, 120}, {150, 95});
             Shape(plat::ssAlt, {{20, 100}, {90, 145}});
             Shape(plat::ssAlt | plat::ssShift, {{170, 10}, {190, 40}});
             Shape(plat::ssCtrl, {{100, 20}, {140, 40}});
             Stroke({{120, 130}, {190, 100}});
             EXPECT_EQ(PenCounter, 4);
         }},
        {"stroke-order shapes numbered per character as the word pages number them",
         [&] {
             UseStrokeOrderPen();
             int32_t counts[2] = {0, 0};
             // Numbered only when the press is a left press for which PressNumbered accepts the
             // modifiers; each half of the page keeps its own count.
             img->SetOnPenDown([&](MouseButton button, plat::ShiftState shift, int32_t x, int32_t) {
                 if (button == MouseButton::Left && img->PressNumbered(shift))
                     img->PenOrderAdd(counts[x < 100 ? 0 : 1]++);
             });
             Stroke({{30, 20}, {40, 50}});
             Shape(plat::ssCtrl | plat::ssShift, {{20, 70}, {80, 90}});
             Shape(plat::ssCtrl, {{150, 30}}); // a numbered dot
             Shape(plat::ssAlt, {{110, 60}, {160, 90}});
             Stroke({{50, 20}, {60, 60}});
             Arc({150, 120}, {175, 120}, {150, 95});
             Stroke({{120, 20}, {190, 40}});
             EXPECT_EQ(PenCounter, 2);
             img->SetOnPenDown(nullptr);
         }},
        {"shapes and strokes of the smoothed rainbow pen",
         [&] {
             PenRevise = 1;
             InkApply();
             UsePen({RAINBOW, 6, PEN_KIND_PEN}); // the per-stroke colour, plain pen-up
             Zigzag(10, 20, 5, 20, 15);
             Shape(plat::ssCtrl, {{10, 60}, {190, 70}});
             Shape(plat::ssCtrl | plat::ssShift, {{20, 80}, {90, 140}});
             Zigzag(100, 90, 5, 20, 15);
             Shape(plat::ssAlt, {{100, 100}, {190, 145}});
             Zigzag(10, 130, 5, 20, -15);
             PenRevise = 0;
             InkApply();
         }},
        {"erase-all with the rainbow pen, then more rainbow strokes",
         [&] {
             UsePen({RAINBOW, 6, PEN_KIND_PEN});
             Zigzag(10, 30, 19, 10, 12);
             img->BitmapErase(false); // what erase-all does first
             img->BitmapDispAll();
             Zigzag(10, 80, 13, 12, 12);
             UsePen({RAINBOW | DOTTED_FLAG, 4, PEN_KIND_HIGHLIGHTER});
             Zigzag(10, 120, 11, 15, 10);
         }},
        {"right presses during stroke-order shapes",
         [&] {
             // Counted only in pen mode, so presses made while in another mode hand over no
             // number.
             UseStrokeOrderPen();
             int32_t counts[2] = {0, 0};
             img->SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t x, int32_t) {
                 if (img->PenColor == FUDE_COLOR && img->MMode == kModePen)
                     img->PenOrderAdd(counts[x < 100 ? 0 : 1]++);
             });
             Stroke({{30, 20}, {40, 50}});
             for (const plat::ShiftState shift :
                  {plat::ShiftState{plat::ssCtrl}, plat::ShiftState{plat::ssCtrl | plat::ssAlt},
                   plat::ShiftState{plat::ssAlt}}) {
                 img->MouseDown(MouseButton::Left, shift, 50, 60);
                 img->MouseMove(shift, 80, 90);
                 // A right press in the middle of each shape drag, on the other half of the page,
                 // released before the left press.
                 img->MouseDown(MouseButton::Right, shift | plat::ssRight, 150, 90);
                 img->MouseMove(plat::ssRight, 160, 100);
                 img->MouseUp(MouseButton::Right, 0, 160, 100);
                 img->MouseUp(MouseButton::Left, 0, 160, 100);
                 // The stroke-order pen is chosen again after each drag.
                 UseStrokeOrderPen();
             }
             Stroke({{120, 20}, {190, 40}});
             img->SetOnPenDown(nullptr);
         }},
        {"pen commands during shape drags",
         [&] {
             // A pen chosen while a shape is dragged: the shape is finished with the pen
             // it started with, and the new pen draws what follows.
             const TPenType pens[] = {{0x00AA00, 12, PEN_KIND_HIGHLIGHTER},
                                      {RAINBOW, 6, PEN_KIND_PEN},
                                      {0x884400, 2, PEN_KIND_PEN},
                                      {0xFF0000 | DOTTED_FLAG, 3, PEN_KIND_PEN}};
             int32_t k = 0;
             for (const plat::ShiftState shift :
                  {plat::ShiftState{plat::ssCtrl}, plat::ShiftState{plat::ssCtrl | plat::ssShift},
                   plat::ShiftState{plat::ssCtrl | plat::ssAlt}, plat::ShiftState{plat::ssAlt}}) {
                 const int32_t x = 10 + 45 * k;
                 img->MouseDown(MouseButton::Left, shift, x, 20);
                 img->MouseMove(shift, x + 30, 60);
                 // The new pen is chosen between two moves of the drag; each drag takes the next
                 // pen in the list.
                 UsePen(pens[k++]);
                 img->MouseMove(shift, x + 40, 90);
                 img->MouseUp(MouseButton::Left, shift, x + 40, 90);
             }
             Stroke({{10, 130}, {190, 135}});
         }},
        {"the stroke-order pen and back during stroke-order lines",
         [&] {
             int32_t count = 0;
             img->SetOnPenDown([&](MouseButton, plat::ShiftState, int32_t, int32_t) {
                 if (img->PenColor == FUDE_COLOR && img->MMode == kModePen)
                     img->PenOrderAdd(count++);
             });
             UseStrokeOrderPen();
             img->MouseDown(MouseButton::Left, plat::ssCtrl, 20, 20);
             img->MouseMove(plat::ssCtrl, 120, 60);
             // Switching to a plain pen in the middle of the drag.
             UsePen({0x0000FF, 4, PEN_KIND_PEN}); // the line keeps its number and discs
             img->MouseMove(plat::ssCtrl, 150, 40);
             img->MouseUp(MouseButton::Left, plat::ssCtrl, 150, 40);
             Shape(plat::ssCtrl | plat::ssShift, {{20, 80}, {60, 120}}); // blue
             img->MouseDown(MouseButton::Left, plat::ssCtrl, 100, 80);
             img->MouseMove(plat::ssCtrl, 180, 120);
             // The count is set again while the blue line is being dragged.
             UseStrokeOrderPen(); // a new count while a blue line is dragged
             img->MouseMove(plat::ssCtrl, 190, 140);
             img->MouseUp(MouseButton::Left, plat::ssCtrl, 190, 140);
             Stroke({{30, 140}, {90, 100}});
             img->SetOnPenDown(nullptr);
         }},
        {"erase-all during shape drags",
         [&] {
             UsePen({0x0000FF, 6, PEN_KIND_PEN});
             Stroke({{10, 10}, {190, 140}});
             // Each erase-all takes what came before; the last shape is a line, whose
             // header was recorded at its press.
             int32_t k = 0;
             for (const plat::ShiftState shift :
                  {plat::ShiftState{plat::ssAlt}, plat::ShiftState{plat::ssCtrl | plat::ssAlt},
                   plat::ShiftState{plat::ssCtrl | plat::ssShift},
                   plat::ShiftState{plat::ssCtrl}}) {
                 const int32_t x = 10 + 45 * k++;
                 img->MouseDown(MouseButton::Left, shift, x, 20);
                 img->MouseMove(shift, x + 30, 60);
                 img->BitmapErase(false); // what erase-all does to the surface
                 img->MouseMove(shift, x + 40, 90);
                 img->MouseUp(MouseButton::Left, shift, x + 40, 90);
             }
             UsePen({0xFF0000, 3, PEN_KIND_HIGHLIGHTER});
             Shape(plat::ssCtrl, {{20, 120}, {180, 130}});
         }},
        {"a selection moved and dropped",
         [&] {
             UsePen({0x0000FF, 6, PEN_KIND_PEN});
             Zigzag(20, 30, 5, 15, 20);
             UsePen({0x00FF00, 12, PEN_KIND_HIGHLIGHTER});
             Stroke({{120, 100}, {180, 130}});
             UsePen({RAINBOW, 4, PEN_KIND_PEN});
             Shape(plat::ssCtrl | plat::ssShift, {{130, 20}, {170, 60}});
             // The lasso encloses the zig-zag, the selection box is dragged by (20, 40), and
             // pressing lasso again drops the selection.
             img->SetMMode(kModeLasso, true);
             Stroke({{10, 10}, {100, 10}, {100, 70}, {10, 70}}); // the zig-zag
             img->SelBoxMouseDown(MouseButton::Left, 0, 5, 5);
             img->SelBoxMouseMove(0, 25, 45);
             img->SelBoxMouseUp(MouseButton::Left, 0, 5, 5);
             img->SetMMode(kModeLasso, true); // press the lasso button again: dropped
         }},
        {"a selection still shown",
         [&] {
             UsePen({0x0000FF, 6, PEN_KIND_PEN});
             Zigzag(20, 30, 5, 15, 20);
             UseStrokeOrderPen();
             Stroke({{120, 100}, {180, 130}});
             Stroke({{60, 100}, {90, 120}});
             // The lasso is left on, with the selection still shown when the replay runs.
             img->SetMMode(kModeLasso, true);
             Stroke({{110, 90}, {190, 140}});
         }},
    };

    // Classroom display draws the stroke-order pen otherwise (opaque, other colours, larger
    // and bolder discs): every scenario in both looks.
    for (const Scenario& s : scenarios) {
        // Bit 0 chooses BitmapErase or ClearLayers before the replay; bit 1 chooses classroom
        // display.
        for (const int32_t k : {0, 1, 2, 3}) {
            const bool viaErase = (k & 1) != 0;
            const bool classroom = (k & 2) != 0;
            ResetAll();
            // InkApply after ClassroomDisplay, before anything is drawn, so that both the blank
            // snapshot and the drawing use the chosen look.
            ClassroomDisplay = classroom;
            InkApply();
            const LayerBytes blank = Layers();
            s.draw();
            const LayerBytes live = Layers();
            // A scenario that drew nothing would make an empty replay pass trivially.
            ASSERT_FALSE(live.composite == blank.composite) << s.name; // something was drawn
            // Replay must leave MouseF as it found it.
            const uint8_t mouseF = img->MouseF;
            const LayerBytes replayed = Replayed(viaErase);
            EXPECT_TRUE(replayed == live)
                << s.name << (viaErase ? " (BitmapErase)" : " (ClearLayers)")
                << (classroom ? ", classroom display" : "") << "\n"
                << Differences(live, replayed);
            EXPECT_EQ(img->MouseF, mouseF);
            // The screen shows the replayed picture.
            EXPECT_TRUE(BitmapBytes(img->Picture()) == live.composite) << s.name;
        }
    }
}

// Pixels and the counter must both be the same after a second replay.
TEST_F(ReplayTest, ReplayingTwiceGivesTheSamePicture) {
    UseStrokeOrderPen();
    Stroke({{30, 20}, {40, 60}});
    UsePen({RAINBOW, 6, PEN_KIND_PEN});
    Zigzag(20, 90, 13, 12, 15);
    UseStrokeOrderPen();
    Stroke({{150, 30}, {160, 90}});
    const LayerBytes first = Replayed(false);
    const int32_t counter = PenCounter;
    const LayerBytes second = Replayed(false);
    EXPECT_TRUE(first == second) << Differences(first, second);
    EXPECT_EQ(PenCounter, counter);
    // The second stroke-order stroke is numbered 1 again: choosing the pen records a counter
    // element, as the counted-presses test counts.
    EXPECT_EQ(counter, 1);
}

// Replaying an empty list sets the counter to 0 and composes nothing, so the uncomposed ink put in
// by PokeInk stays out of the composite.
TEST_F(ReplayTest, EmptyListDrawsAndComposesNothingAndResetsTheCounter) {
    Stroke({{20, 20}, {150, 100}});
    list.Clear();
    PokeInk();
    const LayerBytes before = Layers();
    PenCounter = 7;
    img->PenListPlay(false);
    EXPECT_TRUE(Layers() == before) << Differences(before, Layers());
    EXPECT_EQ(PenCounter, 0);
}

// A list with only one counter element sets the counter to 3 but does not compose.
TEST_F(ReplayTest, SingleElementListComposesNothing) {
    list.AddRCount(3);
    PokeInk();
    const LayerBytes before = Layers();
    img->PenListPlay(true);
    EXPECT_TRUE(Layers() == before) << Differences(before, Layers());
    EXPECT_EQ(PenCounter, 3);
    // A list of two elements composes the whole picture.
    list.AddRCount(4);
    // Composed at full coverage, the poked 0xFF channel becomes 255 × 255 / 256 = 254, that is
    // 0xFE; channels at 0 stay 0, with nothing of the white page.
    img->PenListPlay(false);
    EXPECT_EQ(Px(img->Composite(), 10, 75), 0x00FE0000u);
}

TEST_F(ReplayTest, PointsBeforeTheFirstHeaderAreIgnored) {
    UsePen({0x0000FF, 8, PEN_KIND_PEN});
    Stroke({{50, 50}, {150, 100}});
    const LayerBytes live = Layers();
    const std::vector<TPenE> stroke = Elements();
    list.Clear();
    // Points and a pen-up ahead of any header, followed by the real stroke; replay must skip them
    // and match the live drawing.
    list.AddXY(10, 10, 1024);
    list.AddXY(190, 140, 1024);
    list.AddPenUp(PE_UP);
    list.AddXY(100, 10, 1024);
    for (const TPenE& e : stroke) list.Add(e);
    const LayerBytes replayed = Replayed(false);
    EXPECT_TRUE(replayed == live) << Differences(live, replayed);
}

TEST_F(ReplayTest, SurfacePenAndModeAreRestored) {
    UseStrokeOrderPen();
    Stroke({{30, 20}, {40, 60}});
    PenRevise = 1;
    InkApply();
    UsePen({RAINBOW, 6, PEN_KIND_HIGHLIGHTER});
    Zigzag(20, 90, 7, 12, 15);
    img->SetMMode(3, false);
    Stroke({{10, 10}, {100, 100}});

    // Values the replay itself never sets, so it can be seen that replay puts back the surface's
    // own pen and mode.
    img->MouseF = 5;
    img->MMode = 4;
    img->Pentype = 0;
    img->PenColor = 0x123456;
    img->PenWidth = 7;
    img->PenAlpha = 201;
    img->ClearLayers();
    img->PenListPlay(false);
    EXPECT_EQ(img->MouseF, 5);
    EXPECT_EQ(img->MMode, 4);
    EXPECT_EQ(img->Pentype, 0);
    EXPECT_EQ(img->PenColor, 0x123456);
    EXPECT_EQ(img->PenWidth, 7);
    EXPECT_EQ(img->PenAlpha, 201);
}

TEST_F(ReplayTest, SelectedStrokeAndItsDiscsStayOutOfThePicture) {
    UseStrokeOrderPen();
    Stroke({{30, 30}, {60, 90}});
    const LayerBytes first = Layers();
    // Index where the second stroke's elements start; its first element is the PE_DN header.
    const int32_t header = list.Count();
    Stroke({{120, 40}, {170, 110}});
    ASSERT_EQ(list.PenE(header).x, PE_DN);
    list.Select(header);
    const LayerBytes replayed = Replayed(false);
    EXPECT_TRUE(replayed == first) << Differences(first, replayed);
    // The selected stroke neither draws nor numbers, so only the first stroke counts, as 1.
    EXPECT_EQ(PenCounter, 1); // the selected stroke is not counted
}

TEST_F(ReplayTest, UndoAndRedoThroughReplay) {
    const LayerBytes blank = Layers();
    UsePen({RAINBOW, 8, PEN_KIND_PEN});
    Zigzag(20, 50, 10, 15, 30);
    const LayerBytes live = Layers();
    ASSERT_TRUE(UdoEnabled);

    // Undo restores the empty list, and the replay after it must give the blank layers.
    img->BitmapErase(true);
    UdoUndo(list);
    img->PenListPlay(false);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Layers() == blank) << Differences(blank, Layers());
    EXPECT_TRUE(RedoEnabled);

    // Redo puts the list back, and the replay gives the live picture again; after it there is
    // nothing more to redo.
    UdoRedo(list);
    img->BitmapErase(true);
    img->PenListPlay(false);
    EXPECT_TRUE(Layers() == live) << Differences(live, Layers());
    EXPECT_FALSE(RedoEnabled);
}

} // namespace
