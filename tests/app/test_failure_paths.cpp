// Word files the program cannot take: a missing file, one above the size limit, and one
// whose stroke lists cannot be allocated. Each leaves the open pages, their strokes and
// the surface's list as they were. This test program replaces the global operator new so
// that one allocation size can be made to fail.

#include "AppFixture.h"
#include "app/MainFrm.h"
#include "app/WordPages.h"
#include "strokes/PenList.h"
#include "surface/PenImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>

namespace {

// Allocations of exactly this many bytes fail while it is not 0.
std::atomic<std::size_t> failingSize{0};

} // namespace

void* operator new(std::size_t size) {
    if (size != 0 && size == failingSize.load()) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class FailurePathsTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        frm = std::make_unique<TMainFrm>();
        frm->Timer1Timer();
    }
    void TearDown() override {
        failingSize = 0;
        frm.reset();
        AppStateTest::TearDown();
    }
    QString WriteFile(const QByteArray& bytes, const char* name) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    std::vector<uint8_t> Composite() const {
        const plat::Bitmap& b = frm->PenImage->Bitmap;
        std::vector<uint8_t> out(static_cast<size_t>(b.Stride()) * b.Height());
        if (!out.empty()) std::memcpy(out.data(), b.ScanLine(0), out.size());
        return out;
    }
    void Stroke(int x0, int y0, int x1, int y1) {
        TPenImage& s = *frm->PenImage;
        s.MouseDown(plat::MouseButton::Left, plat::ssLeft, x0, y0);
        for (int i = 1; i <= 10; ++i)
            s.MouseMove(plat::ssLeft, x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
        s.MouseUp(plat::MouseButton::Left, 0, x1, y1);
    }

    QTemporaryDir dir;
    std::unique_ptr<TMainFrm> frm;
};

TEST_F(FailurePathsTest, WordFilesThatCannotBeTakenChangeNothing) {
    constexpr int kManyWords = 4099;
    struct Case {
        const char* what;
        std::function<QString()> file; // also arranges the failure
    } cases[] = {
        {"missing file", [&] { return dir.filePath("missing.txt"); }},
        {"above the size limit",
         [&] {
             const QString path = WriteFile("山\n", "huge.txt");
             QFile::resize(path, TWordPages::kMaxWordFileBytes + 1); // sparse
             return path;
         }},
        {"no memory for the stroke lists",
         [&] {
             QByteArray words;
             for (int i = 0; i < kManyWords; ++i) words += "川\n";
             failingSize = kManyWords * sizeof(std::unique_ptr<TPenList>);
             return WriteFile(words, "many.txt");
         }},
    };
    for (const Case& c : cases) {
        frm->WordPages->WordListLoad(WriteFile("山\n川\n", "open.txt"));
        frm->WordPages->ActImgFExecute(); // on the second page
        Stroke(40, 40, 120, 60);
        const auto picture = Composite();
        const QStringList words = frm->WordList;
        std::vector<TPenList*> lists;
        for (const auto& l : PenLists) lists.push_back(l.get());
        const int32_t strokes = frm->PenImage->PenList->Count();

        frm->WordPages->WordListLoad(c.file());
        failingSize = 0;

        EXPECT_EQ(frm->WordList, words) << c.what;
        EXPECT_EQ(frm->CrSt, 1) << c.what;
        ASSERT_EQ(PenLists.size(), lists.size()) << c.what;
        for (size_t i = 0; i < lists.size(); ++i) EXPECT_EQ(PenLists[i].get(), lists[i]) << c.what;
        EXPECT_EQ(frm->PenImage->PenList, lists[1]) << c.what;
        EXPECT_EQ(frm->PenImage->PenList->Count(), strokes) << c.what;
        EXPECT_EQ(Composite(), picture) << c.what;
        // The pages still work: back to the first and forth again shows the strokes.
        frm->WordPages->ActImgBExecute();
        frm->WordPages->ActImgFExecute();
        EXPECT_EQ(Composite(), picture) << c.what;
    }
}

} // namespace
