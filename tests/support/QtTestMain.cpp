// Test entry for tests that need Qt's GUI objects (fonts, images): a QGuiApplication
// on the offscreen platform unless the environment names another, with the
// faces the program ships.
#include "support/ModuleState.h"
#include "support/ShippedFonts.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Wine passes no QT_ variable on to Windows programs, so under Wine this always decides.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ShippedFontsLoad();
    ::testing::InitGoogleTest(&argc, argv);
    ModuleStateResetBeforeEachTest();
    return RUN_ALL_TESTS();
}
