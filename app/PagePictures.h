#pragma once
// The pictures of every page of the lesson as the surface shows them after a page switch:
// each word's template with its ink, then the whiteboard with its ink when it has strokes.
// They are drawn on a surface of their own, so the page on show, its undo history and the
// stroke-order counters stay as they are.

#include <functional>

class TMainFrm;

namespace plat {
class Bitmap;
}

// Hands every page picture to sink in order; stops early, returning false, when the sink
// returns false. Selected strokes are drawn as ink, not lifted out into a selection box.
bool PagePicturesRender(TMainFrm& frm, const std::function<bool(const plat::Bitmap&)>& sink);
