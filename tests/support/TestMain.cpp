// Test entry for tests without Qt's GUI objects: every test starts from the program's
// default module state.
#include "support/ModuleState.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ModuleStateResetBeforeEachTest();
    return RUN_ALL_TESTS();
}
