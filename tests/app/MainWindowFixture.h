#pragma once
// A main window under test with the module state of AppStateTest, a private folder for
// the files a test writes, and the helpers most window tests need: write a file, draw a
// stroke with the left button, read the composed page.

#include "AppFixture.h"
#include "app/MainFrm.h"
#include "surface/PenImage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class MainWindowTest : public AppStateTest {
protected:
    QString WriteFile(const QByteArray& bytes, const char* name = "words.txt") {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // A straight left-button stroke in ten moves.
    void Stroke(int x0, int y0, int x1, int y1) {
        TPenImage& s = *frm->PenImage;
        s.MouseDown(plat::MouseButton::Left, plat::ssLeft, x0, y0);
        for (int i = 1; i <= 10; ++i)
            s.MouseMove(plat::ssLeft, x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
        s.MouseUp(plat::MouseButton::Left, 0, x1, y1);
    }
    // The bytes of the composed page.
    std::vector<uint8_t> Composite() const {
        const plat::Bitmap& b = frm->PenImage->Composite();
        std::vector<uint8_t> out(static_cast<size_t>(b.Stride()) * b.Height());
        if (!out.empty()) std::memcpy(out.data(), b.ScanLine(0), out.size());
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<TMainFrm> frm;
};
