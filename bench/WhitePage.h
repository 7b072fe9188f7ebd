#pragma once
// A drawing surface showing a white page of the given size at scale 1, as the benchmarks
// of the surface start from.

#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "pens/PenModel.h"
#include "surface/PenImage.h"

#include <memory>

inline std::unique_ptr<TPenImage> MakeWhitePage(int32_t w, int32_t h) {
    auto img = std::make_unique<TPenImage>();
    img->InkContextSet(InkContextCurrent());
    img->SetPictureSize(w, h);
    img->isFixed = true;
    plat::Bitmap page;
    page.SetSize(w, h);
    page.GetCanvas().brush = {0xFFFFFF, plat::BrushStyle::Solid};
    page.GetCanvas().FillRect({0, 0, w, h});
    img->BitmapLoad(page, true);
    return img;
}
