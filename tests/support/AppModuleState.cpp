// The main window's module state in the one reset of tests/support/ModuleState: the open
// and save dialogs' stored values and the dialogs themselves.
#include "app/OpenSaveDlg.h"
#include "support/ModuleState.h"

namespace {

const bool kAdded = (ModuleStateResetAdd([] {
                         OpenDlgFree();
                         SaveDlgFree();
                         OpenSaveDlgDefaultsSet();
                     }),
                     true);

} // namespace
