#pragma once
// A main window under test with reference stroke data from a file of the test's choice:
// the window made as at start-up, its screen picture sized as the first resize sizes it,
// words loaded with the stroke-order pen chosen, and commands toggled as a click does.

#include "MainWindowFixture.h"
#include "pages/CharColumns.h"
#include "app/Commands.h"
#include "app/WordPages.h"
#include "platform/ui/Action.h"
#include "strokes/StrokeOrderData.h"

#include <string>

class StrokeOrderWindowTest : public MainWindowTest {
protected:
    // Opens the window with the reference data of dataPath (call from SetUp).
    void WindowOpen(const std::string& dataPath) {
        StrokeOrderRefReset({dataPath});
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
        surface = frm->PenImage;
        surface->SetPictureSize(surface->width(), surface->height());
    }
    void TearDown() override {
        frm.reset();
        MainWindowTest::TearDown();
    }

    // The words as a word file, opened, with the stroke-order pen chosen.
    void Load(const char* words) {
        frm->WordPages->WordListLoad(WriteFile(words));
        frm->Commands->ActFudeExecute(*frm->Commands->ActFude);
    }
    void Toggle(plat::TAction* action) {
        action->Execute();
        action->Update();
    }

    TPenImage* surface = nullptr;
};
