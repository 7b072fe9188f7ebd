#pragma once
// Pictures as the pages of one PDF file, through Qt's PDF writer.

#include <QString>
#include <memory>

namespace plat {

class Bitmap;

// A PDF of A4 landscape pages, one picture per page, built in memory and written whole at
// the end (so a failed export never leaves half a file in place of an old one).
class PdfPages {
public:
    // Pages are laid out at this many dots per inch: fine enough that nothing a picture
    // shows is lost when its pixels are placed on the page.
    static constexpr int kResolution = 300;
    // The printable margin around each picture, in millimetres.
    static constexpr double kMarginMm = 10.0;

    explicit PdfPages(const QString& title);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Adds a page showing a 32-bit picture as large as the page allows, centred, its
    // proportions kept and its pixels stored without loss. False when the picture is empty
    // or not 32-bit, or when the writer failed.
    bool AddPage(const Bitmap& picture);
    int PageCount() const { return pages_; }
    // Ends the document and writes it as fileName's whole content. False when there is no
    // page, or the file could not be written (an existing file is then left as it was).
    bool Save(const QString& fileName);

private:
    struct State;
    std::unique_ptr<State> state_;
    int pages_ = 0;
};

} // namespace plat
