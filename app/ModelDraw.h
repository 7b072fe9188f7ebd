#pragma once
// PLACEHOLDER of branch play until the model drawing lands: the contract's signature only.

#include "platform/raster/Canvas.h"
#include "strokes/StrokeOrderData.h"

void ModelStrokeDraw(plat::Canvas& canvas, const TRefChar& ref, const TCharFit& fit, size_t k,
                     double part, bool highlighted);
