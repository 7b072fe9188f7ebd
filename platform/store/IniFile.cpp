/*
 * Holds an INI file as raw preamble lines plus sections, each an ordered list of key/value pairs
 * or lines kept verbatim, so rewriting keeps comments and blank lines in place. The constructors
 * decode bytes and hand the text to Parse. Value and SetValue find sections and keys through
 * SectionFind's case-insensitive first match. Text rebuilds the file from the same lists, and
 * Flush writes it. Keys and values are stored trimmed, so "  Size = 12 " is written back as
 * "Size=12".
 */
#include "platform/store/IniFile.h"

#include "platform/io/WholeFile.h"
#include "platform/text/AnsiCodePage.h"

#include <QFile>
#include <QStringDecoder>

namespace plat {

namespace {

// Settings files are small; a file larger than this is not a settings file and is read
// as empty rather than held in memory.
constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;

// Removes ASCII blanks and control characters at both ends, as INI readers of the system
// do. Other blanks (the ideographic space of a colour name) are part of the value.
QString AsciiTrimmed(const QString& text) {
    // Every code unit up to 0x20 counts as blank, so "\t key \x01" trims to "key" and an all-blank
    // line gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20) ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) return;
    // Too large a file is neither read nor parsed, so the store starts empty, as for a missing
    // file.
    if (file.size() > kMaxIniBytes) return;
    Parse(Decode(file.readAll(), &bom_));
}

TIniFile::TIniFile(QString fileName, const QByteArray& bytes) : fileName_(std::move(fileName)) {
    if (bytes.size() > kMaxIniBytes) return;
    Parse(Decode(bytes, &bom_));
}

QString TIniFile::Decode(const QByteArray& bytes, bool* hadBom) {
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (hadBom != nullptr) *hadBom = bom;
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    // A single stateless decode of the whole body: one invalid or truncated sequence anywhere
    // sends the whole file to the code page 932 decoder.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    return DecodeCodePage932(bytes);
}

void TIniFile::Parse(const QString& text) {
    preamble_.clear();
    sections_.clear();
    // Splitting on '\n' and chopping one trailing '\r' per piece reads both CRLF and LF files:
    // "a\r\nb\r\n" gives "a", "b", "", and the empty last piece is dropped.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The last piece after a final line end is no line.
        if (n == lines.size() - 1 && line.isEmpty()) break;
        const QString trimmed = AsciiTrimmed(line);
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            sections_.push_back({AsciiTrimmed(trimmed.mid(1, trimmed.size() - 2)), {}});
            continue;
        }
        // The '=' is searched for in the untrimmed line and must not be its first character. A
        // line such as "  =x" still gets an empty key and is kept verbatim by the check below.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const bool comment = trimmed.startsWith(QLatin1Char(';'));
        Line entry;
        if (eq > 0 && !comment) {
            entry.key = AsciiTrimmed(line.left(eq));
            entry.value = AsciiTrimmed(line.mid(eq + 1));
        }
        if (entry.key.isEmpty()) entry.value = line;
        if (sections_.empty())
            preamble_.push_back(line);
        else
            sections_.back().lines.push_back(std::move(entry));
    }
}

QString TIniFile::Text(const QString& newline) const {
    QString out;
    for (const QString& line : preamble_) out += line + newline;
    for (const Section& section : sections_) {
        out += QLatin1Char('[') + section.name + QLatin1Char(']') + newline;
        for (const Line& line : section.lines) {
            // A keyless line is written exactly as read, because Parse stored the whole untrimmed
            // line as its value.
            if (line.key.isEmpty())
                out += line.value + newline;
            else
                out += line.key + QLatin1Char('=') + line.value + newline;
        }
    }
    return out;
}

TIniFile::Section* TIniFile::SectionFind(const QString& section) {
    for (Section& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

const TIniFile::Section* TIniFile::SectionFind(const QString& section) const {
    for (const Section& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

bool TIniFile::SectionExists(const QString& section) const {
    return SectionFind(section) != nullptr;
}

std::optional<QString> TIniFile::Value(const QString& section, const QString& key) const {
    const Section* s = SectionFind(section);
    if (s == nullptr) return std::nullopt;
    for (const Line& line : s->lines)
        if (!line.key.isEmpty() && SameName(line.key, key)) return line.value;
    return std::nullopt;
}

void TIniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    // A value is one line: line breaks in it would make keys of their own.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section* s = SectionFind(section);
    if (s == nullptr) {
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    for (Line& line : s->lines) {
        if (!line.key.isEmpty() && SameName(line.key, key)) {
            line.value = oneLine;
            return;
        }
    }
    // New keys go after the section's last key, before trailing blank lines.
    auto at = s->lines.end();
    // Only blank keyless lines are stepped over; a comment stops the walk. For lines a=1, "", ";c"
    // the new key goes after ";c", and for a=1, "", "" it goes right after a=1.
    while (at != s->lines.begin() && std::prev(at)->key.isEmpty() &&
           AsciiTrimmed(std::prev(at)->value).isEmpty())
        --at;
    s->lines.insert(at, Line{key, oneLine});
}

bool TIniFile::Flush() const {
#ifdef Q_OS_WIN
    const QString newline = QStringLiteral("\r\n");
#else
    const QString newline = QStringLiteral("\n");
#endif
    // Text read as code page 932 is also written back as UTF-8.
    QByteArray bytes = bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += Text(newline).toUtf8();
    return FileWriteWhole(fileName_, bytes);
}

} // namespace plat
