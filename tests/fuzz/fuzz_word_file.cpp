// Word files of any bytes: decoding and line splitting never crash, and the words found
// survive a round trip through the encodings the reader accepts. Damaged places of UTF-8
// are counted as they are replaced, a file not taken for damaged UTF-8 reads as it would
// in Shift_JIS, and the words in UTF-8 with one stray byte among enough other characters
// come back whole but for one U+FFFD where the byte was.

#include "app/WordFile.h"
#include "platform/text/AnsiCodePage.h"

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
    const TWordFileText decoded = WordFileDecodeText(bytes);
    const QStringList words = WordFileLines(decoded.text);
    Check(decoded.text == WordFileDecode(bytes), "the two decoders differ");
    const qsizetype marks = decoded.text.count(QChar(QChar::ReplacementCharacter));
    Check(decoded.replaced <= marks, "more places replaced than U+FFFD in the text");
    const bool marked = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                        bytes.startsWith("\xFE\xFF");
    if (!marked) {
        const TUtf8Tally tally = Utf8Tally(bytes);
        if (tally.damaged == 0)
            Check(decoded.text == QString::fromUtf8(bytes),
                  "valid UTF-8 not read as such");
        else if (Utf8LooksDamaged(bytes))
            Check(decoded.replaced == tally.damaged, "damaged places miscounted");
        else
            Check(decoded.replaced == 0 && decoded.text == plat::DecodeCodePage932(bytes),
                  "not read as Shift_JIS");
    }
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
        // One stray byte between two characters of a text with four characters of two
        // bytes or more for it: one U+FFFD in its place, everything else as it was.
        if (size > 0 && Utf8Tally(utf8).multiByte >= 4 && !utf8.startsWith("\xEF\xBB\xBF")) {
            qsizetype at = data[0] % (utf8.size() + 1);
            while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
            const QString joined = Joined(words);
            const qsizetype chars = QString::fromUtf8(utf8.left(at)).size();
            const QString expected =
                joined.left(chars) + QChar(QChar::ReplacementCharacter) + joined.mid(chars);
            QByteArray stray = utf8;
            stray.insert(at, '\xFF');
            const TWordFileText repaired = WordFileDecodeText(stray);
            Check(repaired.replaced == 1, "a stray byte is not one damaged place");
            Check(repaired.text == expected, "a stray byte changed more than its place");
        }
    }
    return 0;
}
