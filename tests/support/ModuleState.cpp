/*
 * Puts each module back to its defaults in a fixed sequence, then runs every reset added through
 * ModuleStateResetAdd, in the order they were added. ModuleStateResetBeforeEachTest hooks this
 * into Google Test so it runs at each test's start and once at program end.
 */
#include "support/ModuleState.h"

#include "platform/io/ShareFolder.h"
#include "platform/ui/CursorSlots.h"
#include "platform/ui/FileDialogs.h"
#include "pens/PenModel.h"
#include "platform/system/PlatformHelpers.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "strokes/StrokeOrderData.h"
#include "strokes/Undo.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A function-local static is built on first call, so another file's static initializer can add to
// it whatever order files initialize in.
std::vector<void (*)()>& MoreResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

void ModuleStateResetAdd(void (*reset)()) {
    MoreResets().push_back(reset);
}

void ModuleStateReset() {
    SettingsDefaultsSet();
    PenModelDefaultsSet();
    SettingsSystemReset();
    OSVersionInit();
    UdoInit();
    StrokeOrderRefReset();
    StrokeOrderShareFolderSet({});
    plat::ShareFolderSet({});
    plat::SetFileDialogRunner({});
    plat::ClearCursorSlots();
    plat::SetPointerHidden(false);
    // Added resets run last, after the core modules are at their defaults; nothing filters
    // duplicates, so one added twice runs twice.
    for (void (*reset)() : MoreResets()) reset();
}

namespace {

class ResetBeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ModuleStateReset(); }
    // Once more after the last test, while the application still exists: nothing a test
    // left (held cursors, dialogs) outlives it.
    void OnTestProgramEnd(const ::testing::UnitTest&) override { ModuleStateReset(); }
};

} // namespace

void ModuleStateResetBeforeEachTest() {
    // The listeners list owns it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
}
