// INI files of any bytes: reading never crashes, the text written back reads the same
// way, and a value set is the value read.

#include "platform/store/IniFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "INI check failed: %s\n", what);
    std::abort();
}

// No blank or control character at either end: such a name or value keeps its form.
bool Plain(const QString& s) {
    return s.isEmpty() || (s.front().unicode() > 0x20 && s.back().unicode() > 0x20);
}

QString Name(FuzzedDataProvider& in) {
    return QString::fromUtf8(in.ConsumeRandomLengthString(12));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString section = Name(in);
    const QString key = Name(in);
    const QString value = Name(in);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray bytes(rest.data(), static_cast<qsizetype>(rest.size()));

    plat::TIniFile ini;
    bool bom = false;
    ini.Parse(plat::TIniFile::Decode(bytes, &bom));
    const QString text = ini.Text();

    // What is written reads back with the same values.
    plat::TIniFile again;
    again.Parse(text);
    Check(again.Value(section, key) == ini.Value(section, key), "a value changed on rereading");
    Check(ini.SectionExists(section) == again.SectionExists(section), "a section changed");

    // A value set is read back, unless its name cannot stand in a file (a line break, an
    // "=" or a bracket in the name, blanks at its ends): then it must at least not crash.
    ini.SetValue(section, key, value);
    const bool plainNames = !section.isEmpty() && !key.isEmpty() &&
                            Plain(section) && Plain(key) &&
                            !section.contains(QLatin1Char(']')) && !key.contains(QLatin1Char('=')) &&
                            !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'));
    bool plainValue = Plain(value);
    for (const QChar c : section + key + value)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0) plainValue = false;
    if (plainNames && plainValue) {
        Check(ini.Value(section, key) == value, "a value set is not read back");
        plat::TIniFile written;
        written.Parse(ini.Text());
        Check(written.Value(section, key) == value, "a value set is not read back from the text");
    }
    return 0;
}
