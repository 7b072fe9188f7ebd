#include "platform/io/PdfFile.h"

#include "platform/io/WholeFile.h"
#include "platform/raster/Bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace plat {

struct PdfPages::State {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    bool failed = false;
};

PdfPages::PdfPages(const QString& title) : state_(std::make_unique<State>()) {
    if (!state_->buffer.open(QIODevice::WriteOnly)) {
        state_->failed = true;
        return;
    }
    state_->writer = std::make_unique<QPdfWriter>(&state_->buffer);
    QPdfWriter& writer = *state_->writer;
    writer.setTitle(title);
    writer.setCreator(title);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

PdfPages::~PdfPages() {
    // A document never saved is ended here so that the painter does not outlive its device.
    if (state_->painter) state_->painter->end();
}

bool PdfPages::AddPage(const Bitmap& picture) {
    State& s = *state_;
    if (s.failed || picture.Format() != PixelFormat::Rgb32 || picture.Width() <= 0 ||
        picture.Height() <= 0)
        return false;
    if (!s.painter) {
        s.painter = std::make_unique<QPainter>();
        if (!s.painter->begin(s.writer.get())) {
            s.failed = true;
            return false;
        }
    } else if (!s.writer->newPage()) {
        s.failed = true;
        return false;
    }
    QPainter& painter = *s.painter;
    // Without this hint Qt's PDF writer stores pictures as JPEG, which blurs thin ink.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    // The printable area in device dots (the page inside its margins).
    const QRect area(0, 0, s.writer->width(), s.writer->height());
    const double scale = std::min(static_cast<double>(area.width()) / picture.Width(),
                                  static_cast<double>(area.height()) / picture.Height());
    const QSizeF size(picture.Width() * scale, picture.Height() * scale);
    const QRectF target(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2, size.width(),
                        size.height());
    painter.drawImage(target, picture.ToQImage());
    ++pages_;
    return true;
}

bool PdfPages::Save(const QString& fileName) {
    State& s = *state_;
    if (s.failed || pages_ == 0 || !s.painter) return false;
    if (!s.painter->end()) return false;
    s.painter.reset();
    s.writer.reset(); // flushes nothing more; the document is complete in the buffer
    s.buffer.close();
    s.failed = true; // a document is saved once
    if (s.bytes.isEmpty()) return false;
    return FileWriteWhole(fileName, s.bytes);
}

} // namespace plat
