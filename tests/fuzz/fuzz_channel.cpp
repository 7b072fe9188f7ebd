// The express-key channel's input: whatever a sender writes, in whatever pieces it
// arrives, the codes handed on are exactly those of the lines that hold one, and a line
// that is too long ends the connection.

#include "platform/messages/NamedChannel.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "channel check failed: %s\n", what);
    std::abort();
}

// The wire format read the slow way, the whole stream at once.
std::vector<uint32_t> ExpectedCodes(const QByteArray& stream, bool& dropped) {
    constexpr qsizetype kMax = plat::TNamedChannelListener::kMaxLineLength;
    std::vector<uint32_t> codes;
    dropped = false;
    qsizetype start = 0;
    while (start < stream.size()) {
        qsizetype end = stream.indexOf('\n', start);
        const bool complete = end >= 0;
        if (!complete) end = stream.size();
        if (end - start > kMax) {
            dropped = true;
            break;
        }
        const QByteArray text = stream.mid(start, end - start).trimmed();
        bool digits = !text.isEmpty() && text.size() <= 10;
        uint64_t value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') digits = false;
            else value = value * 10 + static_cast<uint64_t>(c - '0');
        }
        if (digits && value <= UINT32_MAX) codes.push_back(static_cast<uint32_t>(value));
        start = end + 1;
    }
    return codes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The pieces the bytes arrive in, then the bytes.
    std::vector<size_t> pieces;
    const int pieceCount = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < pieceCount; ++i) pieces.push_back(in.ConsumeIntegralInRange<size_t>(0, 80));
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray stream(rest.data(), static_cast<qsizetype>(rest.size()));

    std::vector<uint32_t> codes;
    QByteArray waiting;
    qsizetype sent = 0;
    bool open = true;
    for (size_t i = 0; open && sent <= stream.size(); ++i) {
        const bool last = i >= pieces.size();
        const qsizetype n =
            last ? stream.size() - sent
                 : std::min(stream.size() - sent, static_cast<qsizetype>(pieces[i]));
        waiting += stream.mid(sent, n);
        sent += n;
        QBuffer device(&waiting);
        device.open(QIODevice::ReadOnly);
        open = plat::ChannelLinesRead(device, last, [&](uint32_t c) { codes.push_back(c); });
        const qint64 taken = device.pos();
        device.close();
        waiting.remove(0, taken);
        if (last) break;
    }
    bool dropped = false;
    const std::vector<uint32_t> expected = ExpectedCodes(stream, dropped);
    Check(codes == expected, "codes differ from the wire format");
    Check(open != dropped, "connection kept or dropped wrongly");
    return 0;
}
