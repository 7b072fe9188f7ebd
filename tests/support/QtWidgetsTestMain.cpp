// Test entry for tests that create widgets: a QApplication on the offscreen platform
// unless the environment names another, with the faces the program ships.
#include "support/ModuleState.h"
#include "support/ShippedFonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Wine passes no QT_ variable on to Windows programs, so under Wine this always decides.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ShippedFontsLoad();
    ::testing::InitGoogleTest(&argc, argv);
    ModuleStateResetBeforeEachTest();
    return RUN_ALL_TESTS();
}
