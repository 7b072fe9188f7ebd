/*
 * Decides which of the running instances holds the shared channel address. Each instance has two
 * listeners: own_ on its private address takes "take" lines, and main_ on the shared address takes
 * codes and "yield" lines. Take sends "yield <id>" to the shared address without waiting
 * (SendLater); the holder closes main_ and sends "take <ids>" to the asker's own address, where
 * TakeTold makes it listen on the shared address. asking_ and askSerial_ keep one ask open at a
 * time, and make a timer or callback left from an older ask do nothing. Release, also run from the
 * destructor, writes directly and blocks, with no event loop needed.
 */
#include "platform/messages/SharedChannel.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace plat {

namespace {

// Accepts only the form the constructor draws: exactly 16 characters of 0-9 or a-f, so
// "00ab12cd34ef5678" passes and a 15-character or upper-case word fails.
bool IsId(const QByteArray& text) {
    if (text.size() != 16) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

// id_ is a random 64-bit number in hexadecimal, padded with '0' to 16 digits so it always passes
// IsId.
TSharedChannel::TSharedChannel(QObject* parent)
    : QObject(parent), own_(new TNamedChannelListener(this)),
      main_(new TNamedChannelListener(this)),
      id_(QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                   QLatin1Char('0'))) {
    // Lines on main_ are codes or yield requests; control lines on own_ are take orders.
    connect(main_, &TNamedChannelListener::CodeReceived, this, &TSharedChannel::CodeReceived);
    connect(main_, &TNamedChannelListener::ControlReceived, this, &TSharedChannel::YieldAsked);
    connect(own_, &TNamedChannelListener::ControlReceived, this, &TSharedChannel::TakeTold);
}

TSharedChannel::~TSharedChannel() {
    // Sends still under way report to nobody.
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly))
        socket->disconnect();
    Release();
}

QString TSharedChannel::Address() const {
    return NamedChannelAddress(message_);
}

QString TSharedChannel::OwnAddressOf(const QString& id) const {
    return NamedChannelAddress(message_, id);
}

bool TSharedChannel::Start(const QString& messageName) {
    message_ = messageName;
    // The own address comes first; without it no take order could reach this instance, so Start
    // fails before touching the shared address. If another instance already holds the channel,
    // Hold fails quietly and this one stands by, yet Start still returns true.
    if (!own_->ListenAt(OwnAddressOf(id_))) return false;
    Hold({});
    return true;
}

bool TSharedChannel::Hold(const QStringList& earlier) {
    if (Holding()) return true;
    // earlier_ changes only when listening succeeds, so a failed Hold keeps the list a later one
    // will use.
    if (!main_->ListenAt(Address())) return false;
    earlier_ = earlier;
    return true;
}

void TSharedChannel::Take() {
    if (!Started() || Holding() || asking_) return;
    asking_ = true;
    // The serial ties the timer and the send callback to this ask; a later ask, or a take order
    // (which also raises askSerial_), makes them stale.
    const int serial = ++askSerial_;
    // A holder that never answers (hung, or a program that knows no control lines) does
    // not keep this instance from asking again later.
    QTimer::singleShot(kTakeTimeoutMs, this, [this, serial] {
        if (serial == askSerial_) asking_ = false;
    });
    // Sent means only that the line was written; the holder's answer comes later as a take order
    // on own_.
    SendLater(Address(), "yield " + id_.toLatin1(), [this, serial](bool sent) {
        if (sent || serial != askSerial_) return;
        // Nobody holds the channel (none, or a socket left behind): take it.
        asking_ = false;
        Hold(earlier_);
    });
}

void TSharedChannel::YieldAsked(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    if (words[0] == "yield" && words.size() == 2 && IsId(words[1])) {
        const QString to = QString::fromLatin1(words[1]);
        if (!Holding() || to == id_) return;
        // This instance first, then those before it, without the one taking over.
        QStringList handed{id_};
        for (const QString& id : earlier_)
            if (id != to && handed.size() < kMaxEarlier) handed << id;
        // The shared address is freed before the take order goes out, so the asker can listen on
        // it when it arrives.
        main_->Close();
        SendLater(OwnAddressOf(to), "take " + handed.join(QLatin1Char(' ')).toLatin1(),
                  [this](bool sent) {
                      // The one that asked is gone: the channel comes back here.
                      if (!sent) Hold(earlier_);
                  });
    }
}

void TSharedChannel::TakeTold(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    if (words[0] == "take") {
        QStringList earlier;
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString id = QString::fromLatin1(words[i]);
            // Bad ids, this instance's own id and repeats are skipped, and the list is capped at
            // kMaxEarlier.
            if (IsId(words[i]) && id != id_ && !earlier.contains(id) && earlier.size() < kMaxEarlier)
                earlier << id;
        }
        ++askSerial_;
        asking_ = false;
        Hold(earlier);
    }
}

void TSharedChannel::Release() {
    if (!Holding()) return;
    main_->Close();
    // At the end of the program no event loop runs any more: each earlier holder is written
    // to directly, briefly, until one takes the channel.
    QDeadlineTimer deadline(kHandOnTotalMs);
    // Each earlier holder is told to take with the ids after it: with earlier_ [B, C, D], B gets
    // "take C D"; if B is gone, C gets "take D". Each try waits at most kHandOnTimeoutMs, cut to
    // what remains of kHandOnTotalMs.
    for (qsizetype i = 0; i < earlier_.size() && !deadline.hasExpired(); ++i) {
        const QByteArray line = "take " + earlier_.mid(i + 1).join(QLatin1Char(' ')).toLatin1();
        const int timeout =
            static_cast<int>(std::min<qint64>(kHandOnTimeoutMs, deadline.remainingTime()));
        // For the last holder the joined list is empty, and trimming turns "take " into "take".
        if (NamedChannelSendLine(OwnAddressOf(earlier_[i]), line.trimmed(), timeout).result ==
            SendResult::Sent)
            break;
    }
    earlier_.clear();
}

void TSharedChannel::SendLater(const QString& address, const QByteArray& line,
                               std::function<void(bool)> done) {
    auto* socket = new QLocalSocket(this);
    // The shared flag lets done run once only, whichever comes first of the write finishing, an
    // error or the timeout.
    auto finished = std::make_shared<bool>(false);
    const auto finish = [socket, finished, done = std::move(done)](bool sent) {
        if (*finished) return;
        *finished = true;
        socket->disconnect();
        if (sent)
            socket->disconnectFromServer(); // what was written still arrives
        else
            socket->abort();
        socket->deleteLater();
        done(sent);
    };
    connect(socket, &QLocalSocket::connected, socket,
            [socket, line] { socket->write(line + '\n'); });
    connect(socket, &QLocalSocket::bytesWritten, socket, [socket, finish] {
        if (socket->bytesToWrite() == 0) finish(true);
    });
    connect(socket, &QLocalSocket::errorOccurred, socket, [finish] { finish(false); });
    // The timer belongs to the socket, so it cannot fire once the socket has been deleted.
    QTimer::singleShot(kTakeTimeoutMs, socket, [finish] { finish(false); });
    socket->connectToServer(address);
}

} // namespace plat
