#include "platform/text/AnsiCodePage.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <climits>
#else
#include <cerrno>
#include <iconv.h>
#include <vector>
#endif

namespace plat {

#ifdef _WIN32

static constexpr UINT kCodePage932 = 932;

// Converts one stretch with the system's table; false where it holds an invalid sequence.
static bool AppendDecoded(QString& result, const char* data, int size) {
    if (size == 0) return true;
    const int units = MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, data, size,
                                          nullptr, 0);
    if (units <= 0) return false;
    const qsizetype at = result.size();
    result.resize(at + units);
    MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, data, size,
                        reinterpret_cast<wchar_t*>(result.data() + at), units);
    return true;
}

QString DecodeCodePage932(const QByteArray& bytes) {
    QString result;
    result.reserve(bytes.size());
    // Valid text, the usual case, converts in one call.
    if (bytes.size() <= INT_MAX && AppendDecoded(result, bytes.constData(),
                                                 static_cast<int>(bytes.size())))
        return result;
    // Otherwise character by character (a lead byte and its trail byte, or one byte): an
    // invalid or truncated sequence is marked for its first byte and decoding resumes after
    // that byte, as the Linux branch does.
    result.clear();
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype at = 0; at < size;) {
        const bool lead = IsDBCSLeadByteEx(kCodePage932, static_cast<BYTE>(data[at]));
        const int length = lead && at + 1 < size ? 2 : 1;
        if (lead && length == 1) {
            result.append(QChar(0xFFFD));
            ++at;
        } else if (AppendDecoded(result, data + at, length)) {
            at += length;
        } else {
            result.append(QChar(0xFFFD));
            ++at;
        }
    }
    return result;
}

#else

QString DecodeCodePage932(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);

    QString result;
    result.reserve(bytes.size());
    std::vector<char> out(4096);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    auto flush = [&](const char* outPtr) {
        const auto produced = static_cast<qsizetype>(outPtr - out.data());
        result.append(QStringView(reinterpret_cast<const char16_t*>(out.data()), produced / 2));
    };
    while (inLeft > 0) {
        char* outPtr = out.data();
        size_t outLeft = out.size();
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        flush(outPtr);
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue; // output buffer full: go on with a fresh one
        // An invalid or truncated sequence: mark one byte and resume after it, so that
        // every call makes progress.
        result.append(QChar(0xFFFD));
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return result;
}

#endif

} // namespace plat
