// Word-file decoding of long Shift_JIS files, of UTF-8 that is not quite UTF-8 and of UTF-8
// with a few damaged places.

#include "app/WordFile.h"
#include "platform/text/AnsiCodePage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Characters with their Shift_JIS bytes: kanji, kana, full-width and half-width forms.
struct SjisChar {
    const char* utf8;
    const char* sjis;
};
const SjisChar kSjis[] = {
    {"山", "\x8E\x52"}, {"川", "\x90\xEC"}, {"日", "\x93\xFA"}, {"本", "\x96\x7B"},
    {"語", "\x8C\xEA"}, {"あ", "\x82\xA0"}, {"ア", "\x83\x41"}, {"Ａ", "\x82\x60"},
    {"ｶ", "\xB6"},      {"ﾀ", "\xC0"},      {"ｧ", "\xA7"},      {"ﾟ", "\xDF"},
    {"7", "7"},         {" ", " "},
};

} // namespace

TEST(WordFileEncodings, LongShiftJisFileDecodesEveryLine) {
    // Well over 4 KiB, so that a decoder working in blocks must join many of them.
    QByteArray bytes;
    QStringList expected;
    const int count = sizeof(kSjis) / sizeof(kSjis[0]);
    for (int line = 0; line < 700; ++line) {
        QString word;
        for (int k = 0; k < 1 + line % 9; ++k) {
            const SjisChar& c = kSjis[(line * 5 + k * 3) % count];
            word += QString::fromUtf8(c.utf8);
            bytes += c.sjis;
        }
        // A lead byte must not swallow the line end: every line ends in a full character.
        expected << word;
        bytes += "\r\n";
    }
    ASSERT_GT(bytes.size(), 4096);
    const QStringList lines = WordFileLines(WordFileDecode(bytes));
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST(WordFileEncodings, OnlyStrictUtf8IsReadAsUtf8) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"two bytes, smallest", "a\xC2\x80", true},
        {"three bytes, largest", "a\xEF\xBF\xBF", true},
        {"four bytes, U+10FFFF", "a\xF4\x8F\xBF\xBF", true},
        {"overlong slash in two bytes", "a\xC0\xAF", false},
        {"overlong in two bytes, C1", "a\xC1\xBF", false},
        {"overlong in three bytes", "a\xE0\x80\xAF", false},
        {"overlong in four bytes", "a\xF0\x80\x80\xAF", false},
        {"high surrogate", "a\xED\xA0\x80", false},
        {"low surrogate", "a\xED\xBF\xBF", false},
        {"above U+10FFFF", "a\xF4\x90\x80\x80", false},
        {"cut short", "a\xE3\x81", false},
        {"lone continuation", "a\x80", false},
        {"five-byte lead", "a\xF8\x88\x80\x80\x80", false},
    };
    for (const Case& c : cases) {
        const QString expected =
            c.utf8 ? QString::fromUtf8(c.bytes) : plat::DecodeCodePage932(c.bytes);
        EXPECT_EQ(WordFileDecode(c.bytes), expected) << c.what;
    }
}

TEST(WordFileEncodings, AWordMayBeginWithAZeroWidthNoBreakSpace) {
    // Only the file's own mark is skipped; the same character as text stays, in every
    // encoding.
    const QString word = QString(QChar(0xFEFF)) + QStringLiteral("山");
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF\xEF\xBB\xBF\xE5\xB1\xB1"},
        {"UTF-16 LE", "\xFF\xFE\xFF\xFE\x71\x5C"},
        {"UTF-16 BE", "\xFE\xFF\xFE\xFF\x5C\x71"},
    };
    for (const Case& c : cases) EXPECT_EQ(WordFileDecode(c.bytes), word) << c.what;
}

TEST(WordFileEncodings, Utf8WithAFewDamagedPlacesKeepsEverythingElse) {
    // Each damaged place (however many bytes it spans) becomes one U+FFFD.
    const QString r(QChar(QChar::ReplacementCharacter));
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList words;
        int64_t replaced;
    } cases[] = {
        {"a byte of 川 overwritten", "\xE5\xB1\xB1\xE5\xFF\x9D\n", {"山" + r}, 1},
        {"a stray byte between two kanji", "\xE5\xB1\xB1\xFF\xE5\xB7\x9D\n", {"山" + r + "川"}, 1},
        {"a stray byte in a list", "\xE5\xB1\xB1\n\x80\xE6\x97\xA5\xE6\x9C\xAC\n",
         {"山", r + "日本"}, 1},
        {"a character cut short at the end", "\xE5\xB1\xB1\xE5\xB7\x9D\n\xE6\x97", {"山川", r}, 1},
        {"two places in a longer list",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n\xE3\x81\xAB\xC0\xE3\x81\xBB\n\xE5\xB1\xB1\xE5\xB7"
         "\x9D\xFE\n",
         {"日本語", "に" + r + "ほ", "山川" + r}, 2},
        {"declared UTF-8", "\xEF\xBB\xBF\xE5\xB1\xB1\xFF\n", {"山" + r}, 1},
    };
    for (const Case& c : cases) {
        const TWordFileText decoded = WordFileDecodeText(c.bytes);
        EXPECT_EQ(WordFileLines(decoded.text), c.words) << c.what;
        EXPECT_EQ(decoded.replaced, c.replaced) << c.what;
    }
}

TEST(WordFileEncodings, ShiftJisIsNeverTakenForDamagedUtf8) {
    // Every character of code page 932 (double-byte and half-width), in word lists of
    // random words: each file reads back exactly, none of it as UTF-8 with damaged places.
    std::vector<QByteArray> chars;
    for (int b = 0xA1; b <= 0xDF; ++b) chars.emplace_back(1, static_cast<char>(b));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const QByteArray pair = QByteArray(1, static_cast<char>(lead)) + static_cast<char>(trail);
            const QString c = plat::DecodeCodePage932(pair);
            if (c.size() == 1 && c[0] != QChar(QChar::ReplacementCharacter)) chars.push_back(pair);
        }
    }
    ASSERT_GT(chars.size(), 7000u);
    std::mt19937 rng(7);
    int faultless = 0;
    for (int file = 0; file < 3000; ++file) {
        const int lines = 1 + static_cast<int>(rng() % (file % 3 == 0 ? 2 : 30));
        QByteArray bytes;
        for (int line = 0; line < lines; ++line) {
            for (int k = 0, n = 1 + static_cast<int>(rng() % 5); k < n; ++k)
                bytes += chars[rng() % chars.size()];
            bytes += "\r\n";
        }
        if (Utf8Tally(bytes).damaged == 0) continue; // valid UTF-8 as well: read as such
        ++faultless;
        const TWordFileText decoded = WordFileDecodeText(bytes);
        ASSERT_EQ(decoded.text, plat::DecodeCodePage932(bytes)) << bytes.toHex().toStdString();
        ASSERT_EQ(decoded.replaced, 0);
    }
    EXPECT_GT(faultless, 2900);
}
