#pragma once
// Sends a code on a named channel from a thread of its own while this thread's event loop
// runs. NamedChannelSend blocks until the code is written, and a listener in the same process
// accepts and reads only from the event loop; on Windows a pipe's writer waits for its reader,
// so a send on the listener's own thread would never complete.

#include "platform/messages/NamedChannel.h"
#include "support/WaitFor.h"

#include <atomic>
#include <thread>

inline plat::SendOutcome SendAside(const QString& messageName, uint32_t code) {
    plat::SendOutcome outcome;
    std::atomic<bool> done = false;
    std::thread sender([&] {
        outcome = plat::NamedChannelSend(messageName, code);
        done = true;
    });
    // The send gives up after its own time-outs; the deadline only guards a broken test.
    WaitFor([&] { return done.load(); }, 30000);
    sender.join();
    return outcome;
}
