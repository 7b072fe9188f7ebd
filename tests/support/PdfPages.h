#pragma once
// The number of page objects in a PDF: "/Type /Page" followed by anything but the "s" of
// "/Pages".

#include <QByteArray>

inline int PdfPageObjects(const QByteArray& pdf) {
    int n = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        if (at + 11 < pdf.size() && pdf[at + 11] != 's') ++n;
    return n;
}
