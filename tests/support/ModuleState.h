#pragma once
// One way back to a default state for every test program. The program keeps state in its
// modules (the settings and pens, the undo history, where the reference stroke data and the
// shipped files are looked for, the settings' system hooks, a file-dialog stand-in, held
// cursors); every test starts from the same state: the test mains install a listener that
// calls ModuleStateReset before each test (and after the last), so fixtures only set what
// they need beyond it.

// Puts every module's state back to how the program starts.
void ModuleStateReset();

// Adds the reset of modules above the layers every test program links (the main window's
// dialogs): tests/support/AppModuleState.cpp, compiled into the programs that test app/,
// adds it when the program starts.
void ModuleStateResetAdd(void (*reset)());

// Has ModuleStateReset run before every test of the program (called by the test mains).
void ModuleStateResetBeforeEachTest();
