#pragma once
// Word files: plain text, one word per line.
//
// Encoding: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the text
// is UTF-8 when it is valid UTF-8, and code page 932 (Shift_JIS) otherwise, unless it is
// UTF-8 with a few damaged places (Utf8LooksDamaged): then each damaged place (a run of
// bytes that are no UTF-8) becomes one U+FFFD and the rest is read as UTF-8. Lines end at
// CR LF, LF or CR; each line is one word, unchanged (an empty line is an empty word). A
// line break at the very end does not start another word.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Decoded text, and how many damaged places of UTF-8 became U+FFFD (0 for a file read
// whole as it is).
struct TWordFileText {
    QString text;
    int64_t replaced = 0;
};
TWordFileText WordFileDecodeText(const QByteArray& bytes);
QString WordFileDecode(const QByteArray& bytes);
QStringList WordFileLines(const QString& text);

// What strict UTF-8 makes of bytes: whole characters of two bytes or more, and damaged
// places (runs of bytes that begin or continue no whole character; ASCII ends a run).
struct TUtf8Tally {
    int64_t multiByte = 0;
    int64_t damaged = 0;
};
TUtf8Tally Utf8Tally(const QByteArray& bytes);
// Whether bytes without a byte-order mark are UTF-8 with a few damaged places rather than
// Shift_JIS: there are damaged places, and at least four whole UTF-8 characters for each,
// or at least one for each while the bytes break the structure of Shift_JIS at as many
// places (a lead byte without its trail, a byte that can stand nowhere). A Shift_JIS file
// has no such place, and in UTF-8 it has a damaged place at nearly every character that
// is not ASCII.
bool Utf8LooksDamaged(const QByteArray& bytes);

// Whether decoded text can be a word list: no control characters besides tab, the line
// breaks, form feed and the end-of-file mark (Ctrl+Z) that old DOS editors left. A picture
// or a document chosen by mistake has such characters (NUL above all).
bool WordFileIsText(const QString& text);

enum class TWordFileStatus : uint8_t {
    Ok,
    Unreadable,   // missing, a folder, no permission, a read error
    TooLarge,     // more than maxBytes
    Empty,        // no text at all (no byte, or only a byte-order mark)
    NotText,      // control characters (WordFileIsText)
    TooManyWords, // more than maxWords words
};

struct TWordFileRead {
    TWordFileStatus status = TWordFileStatus::Unreadable;
    QStringList words;    // for Ok
    int64_t replaced = 0; // damaged places of UTF-8 read as U+FFFD (TWordFileText)
};

// The words of the file, or why there are none.
TWordFileRead WordFileRead(const QString& path, int64_t maxWords = INT32_MAX,
                           int64_t maxBytes = 32 * 1024 * 1024);
