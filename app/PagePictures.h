#pragma once
// The pictures of every page of the lesson as the surface shows them after a page switch:
// each word's template with its ink, then the whiteboard with its ink when it has strokes.
// They are drawn on a surface of their own, so the page on show, its undo history and the
// stroke-order counters stay as they are.

#include <cstdint>
#include <functional>

class QWidget;
class TPageDocument;
class TPenImage;

namespace plat {
class Bitmap;
}

// The sizes the pages are drawn at, as the window shows them.
struct TPageLook {
    int32_t width = 0; // a word page: the surface's size
    int32_t height = 0;
    int32_t boardWidth = 0; // the whiteboard: the window's size
    int32_t boardHeight = 0;
    bool is256 = false; // the surface's colour depth
};

// The sizes of the pages a window with surface shows.
TPageLook PageLookOf(const TPenImage& surface, const QWidget& window);

// Hands every page picture of doc to sink in order; stops early, returning false, when the
// sink returns false. Selected strokes are drawn as ink, not lifted out into a selection box.
bool PagePicturesRender(const TPageDocument& doc, const TPageLook& look,
                        const std::function<bool(const plat::Bitmap&)>& sink);
