#pragma once
// Application-wide helpers: start-up attributes, letting pending events run, tick count.

#include <cstdint>

class QString;

namespace plat {

// Must run before the application object is created: pointer input is delivered event by
// event, never merged (Qt would otherwise compress high-frequency mouse and tablet moves).
void InitApplicationAttributes();

// Sets the application's display title (task bar, dialogs).
void SetApplicationTitle(const QString& title);

// Names the desktop entry of the program (its file name without ".desktop"), so that a
// desktop shows the windows under that entry's name and icon.
void SetDesktopEntry(const QString& id);

// Processes the events that are waiting, then returns.
void ProcessMessages();

// Ends the process at once with exit code code. For the end of the program, once its own
// teardown has run (windows destroyed, settings written): standard output is flushed, and
// the teardown of the toolkit and the window-system session (which in a desktop session
// can hold a closed program for a second or more) is left to the operating system.
[[noreturn]] void ProcessEnd(int code);

// Milliseconds since an arbitrary fixed point (system start on most systems), wrapping
// around at 2^32 like the tick count programs compare with unsigned differences.
uint32_t TickCount();

} // namespace plat
