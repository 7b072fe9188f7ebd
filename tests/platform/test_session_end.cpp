// The session's request to end: SIGTERM and SIGHUP reach the program on its event loop
// instead of killing it, once; a signal the program was started with ignored stays ignored;
// the watch gives the signals back when it goes.

#include "platform/system/SessionEnd.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>

namespace {

// What a signal does now: default, ignored, or a handler.
void (*Disposition(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

TEST(SessionEndWatch, TermAndHangUpEndTheSessionOnTheEventLoopOnce) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        int calls = 0;
        {
            plat::TSessionEndWatch watch([&] { ++calls; });
            ASSERT_TRUE(watch.Active());
            ASSERT_EQ(std::raise(signal), 0); // without the watch: the test program ends here
            EXPECT_EQ(calls, 0) << "not from inside the signal handler";
            ASSERT_TRUE(WaitFor([&] { return calls > 0; })) << signal;
            // Another request while the program is closing asks nothing more of it.
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            Settle();
            EXPECT_EQ(calls, 1) << signal;
        }
        EXPECT_EQ(Disposition(signal), SIG_DFL) << "given back";
    }
}

TEST(SessionEndWatch, ASignalIgnoredAtStartStaysIgnored) {
    // nohup starts a program with SIGHUP ignored.
    std::signal(SIGHUP, SIG_IGN);
    {
        plat::TSessionEndWatch watch([] {});
        EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
        EXPECT_NE(Disposition(SIGTERM), SIG_DFL);
    }
    EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
    EXPECT_EQ(Disposition(SIGTERM), SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}
#endif

TEST(SessionEndWatch, OneWatchAtATime) {
    auto first = std::make_unique<plat::TSessionEndWatch>([] {});
    EXPECT_TRUE(first->Active());
    {
        plat::TSessionEndWatch second([] {});
        EXPECT_FALSE(second.Active());
    }
    first.reset();
    plat::TSessionEndWatch next([] {});
    EXPECT_TRUE(next.Active());
}
