#pragma once
// Module state for tests of the main window: settings and pens at their defaults, the
// window not maximised, a fresh undo history; cursors released afterwards. The express-key
// channel of a window listens in a private runtime folder, never in the user's own, and
// every test has a home and configuration folder of its own: the window loads its settings
// when created and writes the eraser size when destroyed.

#include "platform/ui/CursorSlots.h"
#include "settings/PenModel.h"
#include "settings/PlatformHelpers.h"
#include "settings/Settings.h"
#include "strokes/Undo.h"
#include "support/PrivateUserFolders.h"
#include "support/ScopedEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class AppStateTest : public ::testing::Test {
protected:
    QTemporaryDir privateDir;
    PrivateUserFolders folders{privateDir.path(), privateDir.path() + "/config"};

    void SetUp() override {
        static QTemporaryDir runtime;
        static ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        OSVersionInit();
        SettingsDefaultsSet();
        PenModelDefaultsSet();
        StartMaximize = false;
        UdoInit();
    }
    void TearDown() override { plat::ClearCursorSlots(); }
};
