#pragma once
// Tests of the main window: the module state as every test starts it
// (tests/support/ModuleState), with the window not maximised. The express-key channel of a
// window listens in a private runtime folder, never in the user's own, and every test has a
// home and configuration folder of its own: the window loads its settings when created and
// writes the eraser size when destroyed.

#include "platform/ui/CursorSlots.h"
#include "pens/PenModel.h"
#include "platform/system/PlatformHelpers.h"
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
        StartMaximize = false;
    }
};
