#include "app/WordFile.h"

#include "platform/io/WholeFile.h"
#include "platform/text/AnsiCodePage.h"

#include <QStringDecoder>

namespace {

QString DecodeUtf16(const QByteArray& bytes, qsizetype offset, bool bigEndian) {
    const qsizetype units = (bytes.size() - offset) / 2; // an odd last byte is dropped
    QString text(units, Qt::Uninitialized);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData() + offset);
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned hi = data[2 * i + (bigEndian ? 0 : 1)];
        const unsigned lo = data[2 * i + (bigEndian ? 1 : 0)];
        text[i] = QChar(static_cast<char16_t>((hi << 8) | lo));
    }
    return text;
}

// Walks strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): onChar
// gets every whole character, onDamage every damaged place once, at its first byte. A
// damaged place is a run of bytes that begin or continue no whole character; an ASCII byte
// or a whole character ends it.
template <typename OnChar, typename OnDamage>
void Utf8Walk(const QByteArray& bytes, OnChar&& onChar, OnDamage&& onDamage) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    bool inDamage = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned c = p[i];
        int extra = -1;
        unsigned minimum = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            minimum = 0x10000;
        }
        unsigned cp = extra > 0 ? c & (0x3Fu >> extra) : c;
        bool whole = extra >= 0 && n - i > extra;
        for (int k = 1; whole && k <= extra; ++k) {
            const unsigned cc = p[i + k];
            if ((cc & 0xC0) != 0x80) whole = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (whole && extra > 0 &&
            (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            whole = false;
        if (whole) {
            inDamage = false;
            onChar(static_cast<char32_t>(cp), extra + 1);
            i += extra + 1;
            continue;
        }
        if (!inDamage) onDamage();
        inDamage = true;
        ++i;
    }
}

// UTF-8 with every damaged place one U+FFFD.
QString DecodeUtf8Repaired(const QByteArray& bytes, int64_t& replaced) {
    QString text;
    text.reserve(bytes.size());
    replaced = 0;
    Utf8Walk(
        bytes,
        [&](char32_t cp, int) {
            if (cp < 0x10000) {
                text += QChar(static_cast<char16_t>(cp));
            } else {
                const char32_t both[1] = {cp};
                text += QString::fromUcs4(both, 1);
            }
        },
        [&] {
            text += QChar(QChar::ReplacementCharacter);
            ++replaced;
        });
    return text;
}

// UTF-8 as it stands: a U+FEFF at the start is text (the file's own mark, when it had one,
// is already skipped), so that a word beginning with it keeps it.
QString DecodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

TUtf8Tally Utf8Tally(const QByteArray& bytes) {
    TUtf8Tally tally;
    Utf8Walk(
        bytes,
        [&](char32_t, int length) {
            if (length > 1) ++tally.multiByte;
        },
        [&] { ++tally.damaged; });
    return tally;
}

namespace {

// The places where bytes break the structure of Shift_JIS: a lead byte without its trail
// byte, or a byte that is neither ASCII, a half-width kana nor a lead byte. (Codes that
// fit the structure but are unassigned are not counted: which ones are differs between
// the systems' tables.)
int64_t ShiftJisFaults(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    int64_t faults = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned c = p[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        const unsigned t = i + 1 < n ? p[i + 1] : 0;
        if (lead && ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)))
            ++i;
        else
            ++faults;
    }
    return faults;
}

} // namespace

bool Utf8LooksDamaged(const QByteArray& bytes) {
    const TUtf8Tally tally = Utf8Tally(bytes);
    if (tally.damaged == 0 || tally.multiByte < tally.damaged) return false;
    if (tally.multiByte >= 4 * tally.damaged) return true;
    return ShiftJisFaults(bytes) >= tally.damaged;
}

TWordFileText WordFileDecodeText(const QByteArray& bytes) {
    TWordFileText out;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Declared UTF-8: damaged places are replaced whatever their number.
        const QByteArray body = bytes.mid(3);
        if (Utf8Tally(body).damaged == 0)
            out.text = DecodeUtf8(body);
        else
            out.text = DecodeUtf8Repaired(body, out.replaced);
        return out;
    }
    if (bytes.startsWith("\xFF\xFE")) {
        out.text = DecodeUtf16(bytes, 2, false);
        return out;
    }
    if (bytes.startsWith("\xFE\xFF")) {
        out.text = DecodeUtf16(bytes, 2, true);
        return out;
    }
    if (Utf8Tally(bytes).damaged == 0)
        out.text = DecodeUtf8(bytes);
    else if (Utf8LooksDamaged(bytes))
        out.text = DecodeUtf8Repaired(bytes, out.replaced);
    else
        out.text = plat::DecodeCodePage932(bytes);
    return out;
}

QString WordFileDecode(const QByteArray& bytes) {
    return WordFileDecodeText(bytes).text;
}

QStringList WordFileLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

bool WordFileIsText(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20) continue;
        if (u != u'\t' && u != u'\n' && u != u'\v' && u != u'\f' && u != u'\r' && u != 0x1A)
            return false;
    }
    return true;
}

namespace {

// The number of words WordFileLines makes of text.
int64_t WordCount(const QString& text) {
    int64_t count = 0;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        ++count;
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return start < n ? count + 1 : count;
}

} // namespace

TWordFileRead WordFileRead(const QString& path, int64_t maxWords, int64_t maxBytes) {
    TWordFileRead result;
    QByteArray bytes;
    switch (plat::FileReadWhole(path, maxBytes, bytes)) {
    case plat::FileReadStatus::Ok:
        break;
    case plat::FileReadStatus::TooLarge:
        result.status = TWordFileStatus::TooLarge;
        return result;
    case plat::FileReadStatus::Unreadable:
        result.status = TWordFileStatus::Unreadable;
        return result;
    }
    const TWordFileText decoded = WordFileDecodeText(bytes);
    if (decoded.text.isEmpty()) {
        result.status = TWordFileStatus::Empty;
    } else if (!WordFileIsText(decoded.text)) {
        result.status = TWordFileStatus::NotText;
    } else if (WordCount(decoded.text) > maxWords) {
        // Counted before the words are made: millions of lines would cost seconds and far
        // more memory than the file itself.
        result.status = TWordFileStatus::TooManyWords;
    } else {
        result.status = TWordFileStatus::Ok;
        result.words = WordFileLines(decoded.text);
        result.replaced = decoded.replaced;
    }
    return result;
}
