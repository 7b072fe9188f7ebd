// Word files of any bytes: decoding and line splitting never crash, and the words found
// survive a round trip through the encodings the reader accepts.

#include "app/WordFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "word file check failed: %s\n", what);
    std::abort();
}

// Each word followed by a line break, so that a last empty word is kept too.
QString Joined(const QStringList& words) {
    QString text;
    for (const QString& w : words) text += w + QLatin1Char('\n');
    return text;
}

QByteArray Utf16Le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

bool HasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                ++i;
                continue;
            }
            return true;
        }
        if (QChar::isLowSurrogate(c)) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList words = WordFileLines(WordFileDecode(bytes));
    for (const QString& w : words)
        Check(!w.contains(QLatin1Char('\n')) && !w.contains(QLatin1Char('\r')),
              "a word holds a line break");

    // UTF-16 with its byte-order mark carries any text unchanged.
    Check(WordFileLines(WordFileDecode(Utf16Le(Joined(words)))) == words,
          "UTF-16 round trip differs");
    // UTF-8 with and without its mark carries any text that is valid Unicode.
    if (!HasLoneSurrogate(Joined(words))) {
        const QByteArray utf8 = Joined(words).toUtf8();
        Check(WordFileLines(WordFileDecode("\xEF\xBB\xBF" + utf8)) == words,
              "UTF-8 with mark round trip differs");
        // Without a mark, a first U+FEFF is taken for one.
        if (!utf8.startsWith("\xEF\xBB\xBF"))
            Check(WordFileLines(WordFileDecode(utf8)) == words, "UTF-8 round trip differs");
    }
    return 0;
}
