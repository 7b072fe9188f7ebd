// lock_holder PATH: takes the instance lock on PATH, prints "held" (or "busy" when it could
// not), then waits until its input ends. The lock tests run it as a second process, end it
// normally or kill it.

#include "platform/io/InstanceLock.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const auto lock = plat::TInstanceLock::TryAcquire(QString::fromLocal8Bit(argv[1]));
    std::fputs(lock ? "held\n" : "busy\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
