// The named message channel: its address, listening (stale sockets, a live address, failure),
// the wire format from any number of senders, the send function and the inkwarde-key tool;
// the channel shared by several instances (each on a thread of its own, as in a process).

#include "platform/messages/NamedChannel.h"
#include "platform/messages/SharedChannel.h"
#include "support/ScopedEnv.h"
#include "support/SendAside.h"
#include "support/WaitFor.h"
#ifdef Q_OS_UNIX
#include "support/StaleSocket.h"
#endif

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using plat::NamedChannelAddress;
using plat::NamedChannelSend;
using plat::SendResult;
using plat::TNamedChannelListener;

const QString kMessage = QString::fromLatin1(plat::kExpressKeyMessageName);

// Gives the test a private runtime folder, so no test touches the user's real channel.
class NamedChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp stops here if the temporary folder could not be made; the remaining steps point
        // XDG_RUNTIME_DIR at that folder, so every address computed in the test lies inside it.
        ASSERT_TRUE(runtime_.isValid());
        runtimeEnv_.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }
    // Destroying the ScopedEnv here, before the fixture's members are torn down, means the
    // variable is handled while the temporary folder still exists.
    void TearDown() override { runtimeEnv_.reset(); }

    // A listener on the express-key channel that records what it receives.
    std::unique_ptr<TNamedChannelListener> Listener() {
        // The lambda is connected without a context object, so it stays connected for the
        // listener's whole life. That works because the test body's listener dies before the
        // fixture's received_.
        auto listener = std::make_unique<TNamedChannelListener>();
        QObject::connect(listener.get(), &TNamedChannelListener::CodeReceived,
                         [this](quint32 code) { received_.push_back(code); });
        return listener;
    }

    // Waits until at least count codes have come in, not exactly count. Tests that must rule out
    // extra codes compare received_ in full afterwards, often after a Settle.
    bool Received(std::size_t count) {
        return WaitFor([&] { return received_.size() >= count; });
    }

    QTemporaryDir runtime_;
    std::optional<ScopedEnv> runtimeEnv_;
    std::vector<uint32_t> received_;
};

// A client socket connected to the channel. Connecting and writing let the event loop run,
// since on Windows a pipe's writer waits until this process's listener has accepted and read.
std::unique_ptr<QLocalSocket> Connected(const QString& address) {
    // Connection failure is an EXPECT, not an ASSERT: the socket is still returned and the test
    // goes on, failing later on writes or missing codes.
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(address);
    EXPECT_TRUE(WaitFor([&] { return socket->state() == QLocalSocket::ConnectedState; }, 5000))
        << socket->errorString().toStdString();
    return socket;
}

void Write(QLocalSocket& socket, const QByteArray& bytes) {
    // write() returns how many bytes were queued. bytesToWrite() falling to zero then shows the
    // queue was handed to the system, which needs the event loop that WaitFor runs.
    EXPECT_EQ(socket.write(bytes), bytes.size());
    EXPECT_TRUE(WaitFor([&] { return socket.bytesToWrite() == 0; }, 5000));
}

// Binds the test's message name, so each test passes only the code. The outcome carries result,
// address and errorText, as the tests below read them.
plat::SendOutcome SendAside(uint32_t code) {
    return SendAside(kMessage, code);
}

// Whether the channel's address is taken by a listener: a socket file on Unix. A Windows pipe
// is not a file; there it is asked whether a pipe of that name waits for a sender.
bool AddressTaken(const QString& address) {
#ifdef Q_OS_WIN
    return WaitNamedPipeW(reinterpret_cast<LPCWSTR>(
                              (QStringLiteral("\\\\.\\pipe\\") + address).utf16()),
                          1) != 0;
#else
    // On Unix this only tells whether the socket file exists. A file left behind with no listener
    // also counts as taken.
    return QFileInfo::exists(address);
#endif
}

// ---- the address ----

TEST_F(NamedChannelTest, AddressLiesInTheRuntimeFolderAndIsNamedAfterTheMessage) {
    const QString address = NamedChannelAddress(kMessage);
#ifdef Q_OS_WIN
    // Pipes are machine-wide: the user's name keeps them apart.
    EXPECT_TRUE(address.startsWith(QStringLiteral("inkwarde-"))) << address.toStdString();
    // The lambda's ScopedEnv changes USERNAME only for the second call, so the two addresses must
    // differ for two users on one machine.
    EXPECT_NE(NamedChannelAddress(kMessage), [] {
        const ScopedEnv otherUser("USERNAME", "someone-else");
        return NamedChannelAddress(kMessage);
    }());
#else
    // The socket's folder must be exactly the runtime folder set in SetUp, compared as absolute
    // paths.
    EXPECT_EQ(QFileInfo(address).absolutePath(), QFileInfo(runtime_.path()).absoluteFilePath());
#endif
    EXPECT_TRUE(address.endsWith(QStringLiteral("wacom-button-message"))) << address.toStdString();
    // Two calls with the same name give the same address, and a different message name gives a
    // different one.
    EXPECT_EQ(NamedChannelAddress(kMessage), address);
    EXPECT_NE(NamedChannelAddress(QStringLiteral("Another Message")), address);
}

#ifdef Q_OS_UNIX
TEST_F(NamedChannelTest, AddressFallsBackToTheTemporaryFolderWithTheUserId) {
    const QString file = runtime_.filePath(QStringLiteral("plain-file"));
    // The temporary QFile creates the empty file and closes it when the statement ends. The "a
    // file" case then points the variable at something that is not a folder.
    QFile(file).open(QIODevice::WriteOnly);
    // A folder name of 120 characters alone is longer than the path a Unix socket address can hold
    // (sun_path is 108 bytes on Linux). The socket cannot go there even though the folder exists.
    const QString tooLong = runtime_.filePath(QString(120, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(tooLong));
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    // Each case puts the variable into one unusable state. The cases run one after another, each
    // overwriting the last, and every one must lead to the same fallback.
    const std::vector<Case> cases = {
        {"unset", [] { qunsetenv("XDG_RUNTIME_DIR"); }},
        {"empty", [] { qputenv("XDG_RUNTIME_DIR", ""); }},
        {"relative", [] { qputenv("XDG_RUNTIME_DIR", "run/user"); }},
        {"missing",
         [this] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.filePath("missing"))); }},
        {"a file", [file] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(file)); }},
        {"too long for a socket path",
         [tooLong] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tooLong)); }},
    };
    // The fallback lies in the system's temporary folder, which all users share, so the user id is
    // part of the name. For uid 1000 this gives <temp>/inkwarde-1000-wacom-button-message.
    const QString expected = QDir::cleanPath(QDir::tempPath()) +
                             QStringLiteral("/inkwarde-%1-wacom-button-message").arg(::getuid());
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(NamedChannelAddress(kMessage), expected) << c.what;
    }
}
#endif

// ---- round trips ----

TEST_F(NamedChannelTest, CodesSentArriveInOrder) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage)) << listener->ErrorText().toStdString();
    EXPECT_TRUE(listener->IsListening());
    EXPECT_TRUE(listener->ErrorText().isEmpty());
    EXPECT_EQ(listener->Address(), NamedChannelAddress(kMessage));
    EXPECT_TRUE(AddressTaken(listener->Address()));

    // 0 and 4294967295 are the ends of the uint32 range. 0 is placed among other codes to show it
    // is delivered like any other.
    const std::vector<uint32_t> codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 4294967295u};
    for (uint32_t code : codes) {
        const plat::SendOutcome outcome = SendAside(code);
        EXPECT_EQ(outcome.result, SendResult::Sent) << outcome.errorText.toStdString();
        EXPECT_EQ(outcome.address, listener->Address());
    }
    // Waiting for all 13 codes and then comparing the whole vector shows the order was kept and
    // nothing extra arrived.
    ASSERT_TRUE(Received(codes.size()));
    EXPECT_EQ(received_, codes);
}

TEST_F(NamedChannelTest, SeveralSendersAtOnceKeepTheirLinesApart) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage));
    // Three open connections at once; the listener must keep a separate partial-line buffer for
    // each.
    auto a = Connected(listener->Address());
    auto b = Connected(listener->Address());
    auto c = Connected(listener->Address());
    // a writes "1" with no newline, so nothing is delivered for it yet.
    Write(*a, "1");
    // Gives the listener time to read a's partial line before b writes, so the part is really held
    // in a buffer rather than merely not yet read.
    Settle();
    Write(*b, "3\n");
    ASSERT_TRUE(Received(1));
    Write(*c, "5\n7\n");
    ASSERT_TRUE(Received(3));
    // a's "0\n" completes its pending "1" into the line "10". The result 3, 5, 7, 10 shows the
    // other connections' lines went out while a's line was unfinished.
    Write(*a, "0\n");
    ASSERT_TRUE(Received(4));
    EXPECT_EQ(received_, (std::vector<uint32_t>{3, 5, 7, 10}));
}

TEST_F(NamedChannelTest, MalformedLinesAreSkippedAndLaterCodesArrive) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage));
    auto socket = Connected(listener->Address());
    // Every line here but the last two must be skipped: letters, a sign, 2^32 (one past the
    // largest code), overflow, trailing junk, an empty line, hex, and two numbers. " 7 " and "3\r"
    // are accepted, so spaces and a carriage return around the digits are trimmed.
    Write(*socket, "abc\n-1\n+2\n4294967296\n99999999999\n12x\n\n0x5\n1 2\n"
                   " 7 \n3\r\n");
    ASSERT_TRUE(Received(2));
    // The explicit length 4 keeps the zero byte, which the constructor would otherwise stop at.
    // The line of bytes that are not text is skipped, and 9 still follows.
    Write(*socket, QByteArray("\xff\xfe\x00\n", 4) + "9\n");
    ASSERT_TRUE(Received(3));
    EXPECT_EQ(received_, (std::vector<uint32_t>{7, 3, 9}));
    // Bad lines do not cost the sender its connection, and the listener still accepts a fresh
    // sender afterwards.
    EXPECT_EQ(socket->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(SendAside(4).result, SendResult::Sent);
    ASSERT_TRUE(Received(4));
    EXPECT_EQ(received_.back(), 4u);
}

TEST_F(NamedChannelTest, ALineOfTheLongestLengthIsRead) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage));
    auto socket = Connected(listener->Address());
    // kMaxLineLength - 1 spaces plus "6" make a line of exactly kMaxLineLength bytes before the
    // newline. With a limit of 64, that is 63 spaces, '6', '\n': 65 bytes written. The limit
    // itself is allowed, and the leading spaces are trimmed.
    QByteArray line(TNamedChannelListener::kMaxLineLength - 1, ' ');
    line += "6\n";
    ASSERT_EQ(line.size(), TNamedChannelListener::kMaxLineLength + 1);
    Write(*socket, line);
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(received_, (std::vector<uint32_t>{6}));
    EXPECT_EQ(socket->state(), QLocalSocket::ConnectedState);
}

TEST_F(NamedChannelTest, AnOverlongLineDropsTheConnectionOnly) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage));
    auto flooding = Connected(listener->Address());
    auto other = Connected(listener->Address());
    Write(*other, "1\n");
    // One byte more than a line may hold, then a newline and a good code behind it.
    Write(*flooding, QByteArray(TNamedChannelListener::kMaxLineLength + 1, '5') + "\n3\n");
    ASSERT_TRUE(WaitFor([&] { return flooding->state() == QLocalSocket::UnconnectedState; }));
    Write(*other, "2\n");
    ASSERT_TRUE(Received(2));
    // Settle before the exact comparison, so a late 3, or a code from the flooded run, would show
    // up as an extra entry.
    Settle();
    EXPECT_EQ(received_, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(other->state(), QLocalSocket::ConnectedState);
    // The listener itself is still listening after dropping a connection.
    EXPECT_EQ(SendAside(8).result, SendResult::Sent);
    ASSERT_TRUE(Received(3));
    EXPECT_EQ(received_.back(), 8u);
}

TEST_F(NamedChannelTest, ALastLineWithoutNewlineCountsWhenTheSenderCloses) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage));
    auto socket = Connected(listener->Address());
    // "9" has no newline, so it stays buffered. Only "2" is delivered while the connection is
    // open.
    Write(*socket, "2\n9");
    ASSERT_TRUE(Received(1));
    socket->disconnectFromServer();
    // Closing the connection makes the listener take the unfinished "9" as a last line.
    ASSERT_TRUE(Received(2));
    EXPECT_EQ(received_, (std::vector<uint32_t>{2, 9}));
}

TEST_F(NamedChannelTest, AReceiverRunningAnEventLoopStillGetsEveryCodeInOrder) {
    // Made directly rather than through Listener(), so that the only handler is the one below,
    // which re-enters the event loop.
    auto listener = std::make_unique<TNamedChannelListener>();
    ASSERT_TRUE(listener->Listen(kMessage));
    bool nested = false;
    // While code 1 is handled, this handler sends 2 and runs WaitFor's loop until three codes are
    // in. The listener must therefore deliver codes re-entrantly, from inside a running handler.
    QObject::connect(listener.get(), &TNamedChannelListener::CodeReceived, [&](quint32 code) {
        received_.push_back(code);
        // nested makes the inner send happen only once.
        if (code == 1 && !nested) {
            // As a modal dialog would: the next codes arrive while this one is handled.
            nested = true;
            EXPECT_EQ(SendAside(2).result, SendResult::Sent);
            EXPECT_TRUE(WaitFor([&] { return received_.size() >= 3; }));
        }
    });
    auto socket = Connected(listener->Address());
    // Both lines in one write, so that 3 is queued before 1 is handed on.
    Write(*socket, "1\n3\n");
    ASSERT_TRUE(Received(3));
    Settle();
    // ASSERT on the size after Settle, so the indexing below is in range and a code delivered
    // twice would fail here.
    ASSERT_EQ(received_.size(), 3u);
    EXPECT_EQ(received_[0], 1u);
    // 3 was queued before 2 was sent.
    EXPECT_EQ(received_[1], 3u);
    EXPECT_EQ(received_[2], 2u);
}

TEST_F(NamedChannelTest, AReceiverMayDestroyTheListener) {
    // A raw pointer, because the handler deletes the listener itself.
    auto* listener = new TNamedChannelListener();
    ASSERT_TRUE(listener->Listen(kMessage));
    QObject::connect(listener, &TNamedChannelListener::CodeReceived, [&](quint32 code) {
        received_.push_back(code);
        // Deleting the listener inside its own signal handler must not crash. It also ends the
        // delivery of the codes still buffered ("2" and "3").
        delete listener;
    });
    auto socket = Connected(listener->Address());
    Write(*socket, "1\n2\n3\n");
    ASSERT_TRUE(Received(1));
    Settle();
    EXPECT_EQ(received_, (std::vector<uint32_t>{1}));
    // After the deletion nobody listens, so the address was released by the destructor.
    EXPECT_EQ(SendAside(4).result, SendResult::NotListening);
}

// ---- listening ----

#ifdef Q_OS_UNIX
TEST_F(NamedChannelTest, ASocketLeftBehindIsReplaced) {
    const QString address = NamedChannelAddress(kMessage);
    // StaleSocketMake leaves a socket file at the address. The NotListening result below shows
    // nobody accepts on it.
    StaleSocketMake(address);
    ASSERT_TRUE(QFileInfo::exists(address));
    EXPECT_EQ(SendAside(1).result, SendResult::NotListening);

    auto listener = Listener();
    // Listen must remove the leftover file and bind in its place instead of failing because the
    // address is in use.
    ASSERT_TRUE(listener->Listen(kMessage)) << listener->ErrorText().toStdString();
    EXPECT_EQ(SendAside(5).result, SendResult::Sent);
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(received_, (std::vector<uint32_t>{5}));
}
#endif

TEST_F(NamedChannelTest, ALiveAddressIsNotTaken) {
    auto first = Listener();
    ASSERT_TRUE(first->Listen(kMessage));
    {
        // The second listener lives only in this block, so its destruction is also checked: it
        // must leave the first one's socket alone.
        TNamedChannelListener second;
        EXPECT_FALSE(second.Listen(kMessage));
        EXPECT_FALSE(second.IsListening());
        EXPECT_FALSE(second.ErrorText().isEmpty());
        // The refusal message names the address that is busy.
        EXPECT_TRUE(second.ErrorText().contains(first->Address()))
            << second.ErrorText().toStdString();
    }
    // The refused listener neither took nor removed the first one's socket.
    EXPECT_TRUE(first->IsListening());
    EXPECT_TRUE(AddressTaken(first->Address()));
    EXPECT_EQ(SendAside(9).result, SendResult::Sent);
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(received_, (std::vector<uint32_t>{9}));
}

TEST_F(NamedChannelTest, ClosingFreesTheAddress) {
    auto first = Listener();
    ASSERT_TRUE(first->Listen(kMessage));
    // A sender stays connected across Close, showing that Close frees the address even with open
    // connections.
    auto sender = Connected(first->Address());
    first->Close();
    EXPECT_FALSE(first->IsListening());
    EXPECT_FALSE(AddressTaken(first->Address()));
    EXPECT_EQ(SendAside(1).result, SendResult::NotListening);

    auto second = Listener();
    ASSERT_TRUE(second->Listen(kMessage));
    EXPECT_EQ(SendAside(2).result, SendResult::Sent);
    ASSERT_TRUE(Received(1));
    // Only 2 arrives. The code sent while nobody listened is not queued for the next listener.
    EXPECT_EQ(received_, (std::vector<uint32_t>{2}));
}

#ifdef Q_OS_UNIX
TEST_F(NamedChannelTest, AnAddressThatCannotBeFreedIsReportedNotFatal) {
    // A folder (not empty) sits where the socket would go.
    const QString address = NamedChannelAddress(kMessage);
    // A folder that is not empty cannot be removed like a stale socket file, so Listen has to
    // fail. The folder is left where it was.
    ASSERT_TRUE(QDir().mkpath(address + QStringLiteral("/inside")));
    auto listener = Listener();
    EXPECT_FALSE(listener->Listen(kMessage));
    EXPECT_FALSE(listener->IsListening());
    EXPECT_FALSE(listener->ErrorText().isEmpty());
    EXPECT_TRUE(QFileInfo(address).isDir());
    // Whatever the send reports, it must not be Sent.
    EXPECT_NE(SendAside(1).result, SendResult::Sent);
}
#endif

TEST_F(NamedChannelTest, SendingWithNobodyListeningSaysSo) {
    const plat::SendOutcome outcome = SendAside(3);
    EXPECT_EQ(outcome.result, SendResult::NotListening);
    // Even when nobody listens, the outcome reports the address tried and a non-empty error text.
    EXPECT_EQ(outcome.address, NamedChannelAddress(kMessage));
    EXPECT_FALSE(outcome.errorText.isEmpty());
}

// ---- the inkwarde-key tool ----

struct ToolRun {
    // -1 until a run fills it in, so a result never filled in is not mistaken for a real exit
    // code.
    int exitCode = -1;
    QString out;
    QString err;
};

// Inherits the private runtime folder, so the tool and the listener in this process compute the
// same address.
class InkwardeKeyTest : public NamedChannelTest {
protected:
    // Runs the tool with the test's runtime folder, letting the event loop run meanwhile
    // so that a listener in this process accepts the connection.
    ToolRun Run(const QStringList& arguments) {
        QProcess process;
        // Starts from the system environment and overrides only XDG_RUNTIME_DIR. The tool then
        // finds the test's folder instead of the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(INKWARDE_KEY_PATH), arguments);
        EXPECT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
        // Polls the process state through WaitFor with a 30-second limit. The exit status check
        // that follows tells a crash from a normal exit with a nonzero code.
        EXPECT_TRUE(WaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }
};

TEST_F(InkwardeKeyTest, SendsTheCodeToTheRunningProgram) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage));
    const ToolRun run = Run({QStringLiteral("7")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    ASSERT_TRUE(Received(1));
    EXPECT_EQ(received_, (std::vector<uint32_t>{7}));

    EXPECT_EQ(Run({QStringLiteral("10")}).exitCode, 0);
    ASSERT_TRUE(Received(2));
    EXPECT_EQ(received_.back(), 10u);
    // 11 and 12 are the top of the tool's accepted range; 13 is rejected below.
    EXPECT_EQ(Run({QStringLiteral("11")}).exitCode, 0); // the demonstration replay
    ASSERT_TRUE(Received(3));
    EXPECT_EQ(received_.back(), 11u);
    EXPECT_EQ(Run({QStringLiteral("12")}).exitCode, 0); // the model playback
    ASSERT_TRUE(Received(4));
    EXPECT_EQ(received_.back(), 12u);
}

TEST_F(InkwardeKeyTest, SaysWhenTheProgramIsNotRunning) {
    const ToolRun run = Run({QStringLiteral("1")});
    // Exit code 1 means nobody listened, as opposed to 2 for wrong usage.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("インクワード 筆順 is not running")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(NamedChannelAddress(kMessage))) << run.err.toStdString();
}

TEST_F(InkwardeKeyTest, RejectsWrongUsageWithoutSending) {
    auto listener = Listener();
    ASSERT_TRUE(listener->Listen(kMessage));
    // Wrong usage: no argument, 0, 13, a leading zero, letters, a sign, a fraction, an empty
    // string, and two arguments. The accepted codes are 1 to 12, written plainly.
    const std::vector<QStringList> cases = {
        {},
        {QStringLiteral("0")},
        {QStringLiteral("13")},
        {QStringLiteral("012")},
        {QStringLiteral("x")},
        {QStringLiteral("-1")},
        {QStringLiteral("1.5")},
        {QStringLiteral("")},
        {QStringLiteral("1"), QStringLiteral("2")},
    };
    for (const QStringList& arguments : cases) {
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: inkwarde-key CODE")))
            << run.err.toStdString();
    }
    // Settle gives any stray send time to arrive, so an empty received_ shows the tool sent
    // nothing on wrong usage.
    Settle();
    EXPECT_TRUE(received_.empty());
}

TEST_F(InkwardeKeyTest, HelpListsTheCodes) {
    const ToolRun run = Run({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Usage: inkwarde-key CODE")));
    for (int code = 1; code <= 10; ++code) {
        // One row per key code: the code right-aligned in 4 columns, then the key (code + 1) / 2,
        // pressed for odd codes and released for even. Code 7 gives "   7  key 4 pressed", code 10
        // "  10  key 5 released".
        const QString row =
            QStringLiteral("%1  key %2 %3")
                .arg(code, 4)
                .arg((code + 1) / 2)
                .arg(code % 2 ? QStringLiteral("pressed") : QStringLiteral("released"));
        EXPECT_TRUE(run.out.contains(row)) << row.toStdString();
    }
    EXPECT_TRUE(run.out.contains(QStringLiteral("  11  replay the stroke order")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  12  write the model strokes")));
}

} // namespace

// ---- one channel shared by several instances ----

namespace {

// An instance of the program as far as the channel goes: a shared channel on a thread of
// its own with its own event loop, as in a process of its own.
class Instance {
public:
    // The thread starts first, and context_ moves onto it so that Run executes there. The channel
    // is then created inside Run, so it and its sockets belong to that thread and are served by
    // its event loop.
    Instance() {
        thread_.start();
        context_.moveToThread(&thread_);
        Run([this] {
            channel_ = new plat::TSharedChannel;
            // Connected without a context, the lambda runs on whichever thread emits. The mutex
            // guards codes_ against Codes() called from the test's thread.
            QObject::connect(channel_, &plat::TSharedChannel::CodeReceived, [this](quint32 c) {
                const std::lock_guard<std::mutex> lock(mutex_);
                codes_.push_back(c);
            });
            // Written on the instance's thread. Run blocks until the lambda has finished, so the
            // constructor's caller reads it safely afterwards.
            started_ = channel_->Start(kMessage);
        });
    }
    ~Instance() {
        End();
        // moveToThread must be called from the object's current thread. context_ is therefore sent
        // back to the main thread from within thread_, before that thread stops and before
        // context_ is destroyed on the main thread.
        Run([this] { context_.moveToThread(QCoreApplication::instance()->thread()); });
        thread_.quit();
        thread_.wait();
    }
    // The program ends: the channel is handed on.
    void End() {
        Run([this] {
            // channel_ is set to nullptr after deletion, so the destructor's second End deletes
            // nothing and Holding reports false.
            delete channel_;
            channel_ = nullptr;
        });
    }
    // Its window became active.
    void Activate() {
        // Take runs on the channel's own thread, like every other call to it.
        Run([this] { channel_->Take(); });
    }
    bool Started() const { return started_; }
    bool Holding() {
        bool holding = false;
        // Reads the channel's state on its own thread; an ended instance counts as not holding.
        Run([&] { holding = channel_ != nullptr && channel_->Holding(); });
        return holding;
    }
    std::vector<uint32_t> Codes() {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Returns a copy taken under the lock, so the caller never reads the vector while the
        // instance's thread appends to it.
        return codes_;
    }

private:
    void Run(const std::function<void()>& f) {
        // BlockingQueuedConnection makes the caller wait until f has run on thread_. This must
        // never be called from thread_ itself, where it would deadlock.
        QMetaObject::invokeMethod(&context_, f, Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    QObject context_;
    plat::TSharedChannel* channel_ = nullptr;
    bool started_ = false;
    std::mutex mutex_;
    std::vector<uint32_t> codes_;
};

// Waits until instance holder holds the channel, and it alone.
bool HeldBy(std::vector<Instance*> instances, size_t holder) {
    // True only when the holder holds the channel and every other instance does not, so a moment
    // with two holders or none keeps waiting.
    return WaitFor([&] {
        for (size_t i = 0; i < instances.size(); ++i)
            if (instances[i]->Holding() != (i == holder)) return false;
        return true;
    });
}

// Sends code and says which instance got it.
int Receiver(std::vector<Instance*> instances, uint32_t code) {
    // The test's thread sends while the instances serve the channel on their own threads, as
    // separate processes would.
    EXPECT_EQ(NamedChannelSend(kMessage, code).result, SendResult::Sent);
    int receiver = -1;
    WaitFor([&] {
        for (size_t i = 0; i < instances.size(); ++i) {
            const std::vector<uint32_t> codes = instances[i]->Codes();
            // Each test sends distinct codes, so the instance whose last code is this one is the
            // receiver. -1 is returned if none got it in time.
            if (!codes.empty() && codes.back() == code) receiver = static_cast<int>(i);
        }
        return receiver >= 0;
    });
    return receiver;
}

} // namespace

TEST_F(NamedChannelTest, TheCodesGoToTheInstanceActivatedLast) {
    Instance a, b, c;
    ASSERT_TRUE(a.Started() && b.Started() && c.Started());
    const std::vector<Instance*> all{&a, &b, &c};
    // The first one started holds the channel; the others stand by.
    EXPECT_TRUE(HeldBy(all, 0));
    EXPECT_EQ(Receiver(all, 1), 0);
    struct Step {
        Instance* activated;
        size_t holder;
    } steps[] = {{&b, 1}, {&c, 2}, {&a, 0}, {&a, 0}, {&c, 2}};
    uint32_t code = 2;
    for (const Step& step : steps) {
        step.activated->Activate();
        EXPECT_TRUE(HeldBy(all, step.holder));
        EXPECT_EQ(Receiver(all, code), static_cast<int>(step.holder)) << "code " << code;
        ++code;
    }
}

TEST_F(NamedChannelTest, AnEndingHolderHandsTheChannelToTheOneActiveBeforeIt) {
    auto a = std::make_unique<Instance>(), b = std::make_unique<Instance>(),
         c = std::make_unique<Instance>(), d = std::make_unique<Instance>();
    // Activated in the order b, c, d, a: a holds, d, c, b were active before it.
    for (Instance* i : {b.get(), c.get(), d.get(), a.get()}) {
        i->Activate();
        // Each activation waits to take effect before the next, so the order of activation is
        // exactly b, c, d, a.
        ASSERT_TRUE(WaitFor([&] { return i->Holding(); }));
    }
    c->End(); // gone while standing by: skipped
    // a, the holder, ends. c has already ended, so the channel passes to d, the most recent
    // earlier holder still running, and code 7 reaches d.
    a->End();
    EXPECT_TRUE(HeldBy({b.get(), d.get()}, 1));
    EXPECT_EQ(Receiver({b.get(), d.get()}, 7), 1);
    d->End();
    EXPECT_TRUE(HeldBy({b.get()}, 0));
    EXPECT_EQ(Receiver({b.get()}, 8), 0);
    // The last one ends: nobody listens, and the next instance takes the channel at once.
    b->End();
    // With every instance ended, nobody listens.
    EXPECT_EQ(NamedChannelSend(kMessage, 9).result, SendResult::NotListening);
    Instance e;
    // e starts while nobody holds the channel, so it takes the channel without being activated.
    EXPECT_EQ(Receiver({&e}, 10), 0);
}

TEST_F(NamedChannelTest, AnInstanceActivatedWhileNobodyHoldsTheChannelTakesIt) {
    Instance a, b;
    ASSERT_TRUE(HeldBy({&a, &b}, 0));
    a.End();
    // b was never activated, so a's end hands the channel to nobody until b is activated.
    EXPECT_EQ(NamedChannelSend(kMessage, 1).result, SendResult::NotListening);
    b.Activate();
    EXPECT_EQ(Receiver({&b}, 2), 0);
}
