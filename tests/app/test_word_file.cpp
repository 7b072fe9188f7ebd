// Word files: encodings, line ends, broken input.

#include "app/WordFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Builds UTF-16 bytes by hand, one QChar code unit at a time, with an optional byte-order mark
// first. For example, 山 is U+5C71 and becomes 5C 71 big-endian or 71 5C little-endian.
QByteArray Utf16(const QString& text, bool bigEndian, bool bom) {
    QByteArray out;
    if (bom) out += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8);
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        if (bigEndian)
            out.append(hi).append(lo);
        else
            out.append(lo).append(hi);
    }
    return out;
}

// Every line, including the last, ends in CR LF, and a final break adds no word, so this gives
// exactly the three entries of kList.
const QString kWords = QStringLiteral("山\r\n山川\r\n日本語\r\n");
const QStringList kList = {QStringLiteral("山"), QStringLiteral("山川"), QStringLiteral("日本語")};

} // namespace

TEST(WordFile, EncodingsAreRecognised) {
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 without BOM", kWords.toUtf8()},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + kWords.toUtf8()},
        {"UTF-16 LE", Utf16(kWords, false, true)},
        {"UTF-16 BE", Utf16(kWords, true, true)},
        // Shift_JIS: 山 = 8E 52, 川 = 90 EC, 日本語 = 93 FA 96 7B 8C EA
        {"Shift_JIS", QByteArray("\x8E\x52\r\n\x8E\x52\x90\xEC\r\n\x93\xFA\x96\x7B\x8C\xEA\r\n")},
    };
    // Each encoding must decode to the same text and then split into the same three words. The
    // case name is printed when one fails.
    for (const Case& c : cases) EXPECT_EQ(WordFileLines(WordFileDecode(c.bytes)), kList) << c.what;
}

TEST(WordFile, LineEndsAndEmptyLines) {
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\rb\rc", {"a", "b", "c"}},   // CR only
        {"a\nb\n", {"a", "b"}},         // a final break adds no word
        {"a\r\n\r\nb", {"a", "", "b"}}, // an empty line is an empty word
        {" a \r\n", {" a "}},           // no trimming
        {"a\n\r\nb\r", {"a", "", "b"}}, // mixed
        {"", {}},                       // empty file: no lines
        {"\n", {""}},
    };
    // Only the line splitting is tested here. QString::fromUtf8 of plain ASCII keeps the decoder
    // out of it.
    for (const Case& c : cases)
        EXPECT_EQ(WordFileLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(WordFile, BrokenInputDecodesWithoutFailing) {
    // Invalid Shift_JIS lead bytes and a truncated pair become replacement characters.
    const QString text = WordFileDecode(QByteArray("\x8E\x52\xFF\x80\x8E", 5));
    // The first two bytes are 山 in Shift_JIS, so decoding must go on past the bad bytes that
    // follow and must not give up on the whole buffer.
    EXPECT_TRUE(text.startsWith(QStringLiteral("山")));
    EXPECT_TRUE(text.contains(QChar(0xFFFD)));
    // An odd byte at the end of UTF-16 is dropped.
    EXPECT_EQ(WordFileDecode(QByteArray("\xFF\xFE\x71\x5C\x00", 5)), QStringLiteral("山"));
    // Random binary data of every byte value: decodes, splits, ends.
    std::mt19937 rng(1);
    // The fixed seed makes the 200000 bytes the same on every run. The only check is that decoding
    // and splitting finish with some lines.
    QByteArray binary;
    for (int i = 0; i < 200000; ++i) binary.append(static_cast<char>(rng()));
    const QStringList lines = WordFileLines(WordFileDecode(binary));
    EXPECT_GT(lines.size(), 0);
}

TEST(WordFile, ReadingFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("words.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kWords.toUtf8());
    file.close();
    // WordFileRead is called twice. Each call reads the file again on its own, once for the status
    // and once for the words.
    EXPECT_EQ(WordFileRead(path).status, TWordFileStatus::Ok);
    EXPECT_EQ(WordFileRead(path).words, kList);
}

TEST(WordFile, ReadingSaysWhyAFileGivesNoWords) {
    QTemporaryDir dir;
    // The QFile is closed when the lambda returns, so its bytes are on disk before the returned
    // path is read.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    };
    struct Case {
        const char* what;
        QString path;
        TWordFileStatus status;
        // Only the damaged UTF-8 case, with its lone FF byte, expects a replacement count other
        // than zero.
        int64_t replaced = 0;
    } cases[] = {
        {"words", write("w.txt", "山\n川\n"), TWordFileStatus::Ok},
        {"damaged UTF-8", write("d.txt", "山川\n\xFF日本\n"), TWordFileStatus::Ok, 1},
        {"a blank line", write("b.txt", "\n"), TWordFileStatus::Ok},
        {"missing", dir.filePath("missing.txt"), TWordFileStatus::Unreadable},
        {"a folder", dir.path(), TWordFileStatus::Unreadable},
        {"no byte", write("e.txt", ""), TWordFileStatus::Empty},
        {"a byte-order mark alone", write("m.txt", "\xEF\xBB\xBF"), TWordFileStatus::Empty},
        {"UTF-16 mark alone", write("u.txt", "\xFF\xFE"), TWordFileStatus::Empty},
        {"a NUL in a word", write("n.txt", QByteArray("山\0川\n", 8)), TWordFileStatus::NotText},
        {"over the size limit", write("l.txt", "山\n川\n"), TWordFileStatus::TooLarge},
        {"over the word limit", write("x.txt", "a\nb\nc\nd\n"), TWordFileStatus::TooManyWords},
    };
    for (const Case& c : cases) {
        // "山\n川\n" is 8 bytes in UTF-8, one over the limit of 7. Every other file here stays well
        // under 1000 bytes.
        const int64_t maxBytes = c.status == TWordFileStatus::TooLarge ? 7 : 1000;
        // The word limit is 3, so the four lines of x.txt are one too many.
        const TWordFileRead read = WordFileRead(c.path, 3, maxBytes);
        EXPECT_EQ(read.status, c.status) << c.what;
        EXPECT_EQ(read.replaced, c.replaced) << c.what;
        // The word list is empty exactly when the status is not Ok. "a blank line" is Ok and
        // yields one empty word, so its list is not empty.
        EXPECT_EQ(read.words.isEmpty(), c.status != TWordFileStatus::Ok) << c.what;
    }
}

TEST(WordFile, FilesOfControlCharactersOrTooManyWordsAreNotRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("words.txt");
    // Truncate and close come before reading, so each case fully replaces the file the previous
    // case wrote.
    auto read = [&](const QByteArray& bytes, int64_t maxWords) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        return WordFileRead(path, maxWords);
    };
    struct Case {
        QByteArray bytes;
        bool text;
    } cases[] = {
        {QByteArray("\xE5\xB1\xB1\t\x0B\x0C\r\n\x1A"), true},
        {QByteArray("\xE5\xB1\xB1\0\n", 5), false},
        {QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), false},
        {QByteArray("a\x01\n"), false},
        {QByteArray("a\x1B$B\n"), false},
        {QByteArray("a\x1F\n"), false},
        {QByteArray("\xFF\xFE\x71\x5C\x00\x00", 6), false}, // U+0000 in UTF-16
    };
    // The decoded text and a full read must agree: a file counts as text exactly when WordFileRead
    // returns Ok.
    for (const Case& c : cases) {
        EXPECT_EQ(WordFileIsText(WordFileDecode(c.bytes)), c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(read(c.bytes, 10).status == TWordFileStatus::Ok, c.text)
            << c.bytes.toHex().toStdString();
    }
    // Exactly as many words as allowed are read, one more is refused, however the lines end.
    for (const char* end : {"\n", "\r\n", "\r", ""}) {
        // An unterminated last line ("") must give the same three words as any line ending.
        const QByteArray three = QByteArray("a\nb\r\nc") + end;
        EXPECT_EQ(read(three, 3).words, (QStringList{"a", "b", "c"})) << end;
        EXPECT_EQ(read(three, 2).status, TWordFileStatus::TooManyWords) << end;
        // Empty lines are words too, counted as the words are made.
        const QByteArray blank = QByteArray("\n\n\r\r\n\r") + end;
        // The limit is taken from WordFileLines rather than fixed, because the ending changes the
        // count. With "\n" the trailing \r and \n join into one CR LF, giving five empty words.
        const qsizetype words = WordFileLines(WordFileDecode(blank)).size();
        EXPECT_EQ(read(blank, words).status, TWordFileStatus::Ok) << end;
        EXPECT_EQ(read(blank, words - 1).status, TWordFileStatus::TooManyWords) << end;
    }
}
