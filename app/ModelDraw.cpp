// PLACEHOLDER of branch play until the model drawing lands.
#include "app/ModelDraw.h"

#include <QString>
#include <algorithm>
#include <cmath>

void ModelStrokeDraw(plat::Canvas& canvas, const TRefChar& ref, const TCharFit& fit, size_t k,
                     double part, bool highlighted) {
    if (k >= ref.StrokeCount() || !fit.Valid()) return;
    const std::span<const TRefPoint> path = ref.Stroke(k);
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i)
        total += std::hypot(fit.Map(path[i]).x - fit.Map(path[i - 1]).x,
                            fit.Map(path[i]).y - fit.Map(path[i - 1]).y);
    const plat::Color color = highlighted ? 0x1E8CFF : 0x808080;
    canvas.pen = {color, std::max(2, static_cast<int32_t>(fit.Size() / 40)), plat::PenStyle::Solid,
                  plat::PenMode::Copy};
    double left = total * std::clamp(part, 0.0, 1.0);
    TPointD a = fit.Map(path[0]);
    canvas.MoveTo(static_cast<int32_t>(std::lround(a.x)), static_cast<int32_t>(std::lround(a.y)));
    for (size_t i = 1; i < path.size() && left > 0; ++i) {
        TPointD b = fit.Map(path[i]);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > left) b = {a.x + (b.x - a.x) * left / len, a.y + (b.y - a.y) * left / len};
        left -= len;
        canvas.LineTo(static_cast<int32_t>(std::lround(b.x)),
                      static_cast<int32_t>(std::lround(b.y)));
        a = b;
    }
    canvas.font.family.clear();
    canvas.font.height = std::max(8, static_cast<int32_t>(fit.Size() / 8));
    canvas.font.color = color;
    canvas.brush.style = plat::BrushStyle::Clear;
    const TPointD s = fit.Map(path[0]);
    canvas.TextOut(static_cast<int32_t>(s.x) - canvas.font.height,
                   static_cast<int32_t>(s.y) - canvas.font.height, QString::number(k + 1));
}
