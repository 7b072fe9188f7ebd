#pragma once
// A named message channel shared by the instances of a program that run at once. The
// instance the user works in holds the channel's address and receives the codes sent there;
// the others stand by on an address of their own. An instance takes the channel (Take, when
// its window became active) by asking the holder to yield: the holder closes the channel's
// address and tells it to take it, handing on which instances held it before. An instance
// that ends while holding the channel hands it to the one that held it last before it, so
// the codes keep going to the instance whose window was active last.
//
// Control lines on the wire (NamedChannel), besides the codes:
//   "yield <id>"         on the channel's address: hand the channel to instance id;
//   "take <id> <id> ..." on an instance's own address: take the channel; the ids are the
//                        instances that held it before, the most recent first.
// An id is 16 lower-case hexadecimal digits, drawn at random for each instance; its own
// address is NamedChannelAddress(messageName, id).

#include "platform/messages/NamedChannel.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace plat {

class TSharedChannel : public QObject {
    Q_OBJECT
public:
    // Earlier holders remembered (enough for the instances anyone keeps open).
    static constexpr qsizetype kMaxEarlier = 8;
    // How long an ending holder tries each earlier holder, and all of them together.
    static constexpr int kHandOnTimeoutMs = 250;
    static constexpr int kHandOnTotalMs = 600;
    // How long a Take waits for the holder's answer before it may ask again.
    static constexpr int kTakeTimeoutMs = 2000;

    explicit TSharedChannel(QObject* parent = nullptr);
    // Hands the channel on (Release).
    ~TSharedChannel() override;

    // Listens on the instance's own address and holds the channel when no instance does.
    // False when the own address cannot be had (ErrorText says why).
    bool Start(const QString& messageName);
    // Asks the holder for the channel; nothing while this instance holds it or asks. With
    // nobody holding it, it is taken at once.
    void Take();
    // Gives the channel up to the instance that held it last before this one (the first
    // that answers); nothing when this one does not hold it.
    void Release();

    bool Started() const { return own_->IsListening(); }
    bool Holding() const { return main_->IsListening(); }
    // The channel's address (where the codes are sent).
    QString Address() const;
    const QString& Id() const { return id_; }
    QString ErrorText() const { return own_->ErrorText(); }
    // The instances that held the channel before, the most recent first.
    const QStringList& Earlier() const { return earlier_; }

signals:
    void CodeReceived(quint32 code);

private:
    // A control line on the channel's address, and on this instance's own.
    void YieldAsked(const QByteArray& line);
    void TakeTold(const QByteArray& line);
    // Listens on the channel's address; earlier becomes the holders before.
    bool Hold(const QStringList& earlier);
    // Writes a line to an address without waiting; done(whether it was written).
    void SendLater(const QString& address, const QByteArray& line, std::function<void(bool)> done);
    QString OwnAddressOf(const QString& id) const;

    TNamedChannelListener* own_;
    TNamedChannelListener* main_;
    QString message_;
    QString id_;
    QStringList earlier_;
    bool asking_ = false;
    int askSerial_ = 0;
};

} // namespace plat
