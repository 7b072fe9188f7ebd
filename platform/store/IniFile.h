#pragma once
// An INI file held in memory: read whole when opened, changed in memory, rewritten whole
// when flushed. Section and key names match without regard to letter case; the first of
// several equal names wins. Lines that are not keys (comments, blank lines) stay where
// they are when the file is rewritten.
//
// Files that are valid UTF-8 (with or without a byte-order mark) are read as UTF-8, any
// other file as code page 932, the text of Japanese Windows. Files are written as UTF-8,
// with a byte-order mark only when the file read had one.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace plat {

class TIniFile {
public:
    TIniFile() = default;
    // Reads the file; a missing or unreadable file gives an empty store.
    explicit TIniFile(QString fileName);
    // The file's content given as bytes instead of read (a store kept in memory).
    TIniFile(QString fileName, const QByteArray& bytes);

    const QString& FileName() const { return fileName_; }

    // Decodes file content as above; hadBom tells whether a UTF-8 byte-order mark led it.
    static QString Decode(const QByteArray& bytes, bool* hadBom = nullptr);
    // Replaces the content with the parsed text.
    void Parse(const QString& text);
    // The content as file text, lines ended by newline.
    QString Text(const QString& newline = QStringLiteral("\n")) const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    // Sets a key, adding the section (at the end) and the key (at the end of its section)
    // when missing.
    void SetValue(const QString& section, const QString& key, const QString& value);
    bool SectionExists(const QString& section) const;

    // Writes the whole file; false when it could not be written (the file is then as it
    // was before).
    bool Flush() const;

private:
    struct Line {
        QString key; // empty: a line kept as it is (comment, blank, text without "=")
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };
    Section* SectionFind(const QString& section);
    const Section* SectionFind(const QString& section) const;

    QString fileName_;
    bool bom_ = false;
    std::vector<QString> preamble_; // lines before the first section
    std::vector<Section> sections_;
};

} // namespace plat
