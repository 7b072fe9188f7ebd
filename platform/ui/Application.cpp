/*
 * Thin wrappers over Qt's application-wide statics and over immediate process exit.
 */
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace plat {

void InitApplicationAttributes() {
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

void SetApplicationTitle(const QString& title) {
    QGuiApplication::setApplicationDisplayName(title);
}

void SetDesktopEntry(const QString& id) {
    QGuiApplication::setDesktopFileName(id);
}

void ProcessMessages() {
    QCoreApplication::processEvents();
}

void ProcessEnd(int code) {
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so every C output stream is flushed
    // first with fflush(nullptr).
    std::_Exit(code);
}

uint32_t TickCount() {
    // The monotonic clock's reading (on Linux and Windows: time since system start).
    QElapsedTimer timer;
    timer.start();
    // Cutting to 32 bits makes the count wrap about every 49.7 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(timer.msecsSinceReference()));
}

} // namespace plat
