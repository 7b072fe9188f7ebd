// Saving the surface's picture: the type and the name chosen from the extension, the file
// read back by content (format, size, pixels, 24-bit RGB), the JPEG quality and Huffman
// tables actually written, and failures that report the message and harm nothing.

#include "platform/raster/ImageFile.h"
#include "pens/StringTable.h"
#include "surface/PenImageExport.h"
#include "surface/SurfaceFixture.h"
#include "support/RunsAsRoot.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#if defined(__unix__)
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace surfacetest;
using plat::ImageFileType;

namespace {

// The exact text BitmapSave returns on every failure. The SaveMessage test also checks it against
// the string table.
const char* const kMessage = "Can't Save Image. Capacity is insufficient.";

// A page larger than the 200 x 150 control, with odd sizes so that BMP rows need padding.
constexpr int32_t kW = 333;
// With a width of 333, a 24-bit BMP row has 999 bytes and needs one byte of padding to reach 1000.
// The height of 227 is odd too.
constexpr int32_t kH = 227;

// The names match what QImageReader reports as a format, so a decoded file's format can be
// compared to them directly. A value outside the enum yields "?".
const char* TypeName(ImageFileType type) {
    switch (type) {
    case ImageFileType::Jpeg:
        return "jpeg";
    case ImageFileType::Bmp:
        return "bmp";
    case ImageFileType::Png:
        return "png";
    }
    return "?";
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, so it never equals non-empty expected content.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Succeeds only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Names of everything in a folder.
QStringList Entries(const QString& folder) {
    // Hidden and system entries are included, so temporary files cannot escape the check. The list
    // is sorted by name, so two listings compare stably.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct Decoded {
    QByteArray format; // as detected from the content
    QImage image;      // Format_RGB32
};

Decoded Decode(const QString& path) {
    QImageReader reader(path);
    // The format is taken from the bytes, not the extension, so a file with the wrong content
    // under a .jpg name shows up.
    reader.setDecideFormatFromContent(true);
    Decoded out;
    out.format = reader.format();
    // After conversion, pixel() returns 0xFFRRGGBB for every pixel, whatever the file stored.
    out.image = reader.read().convertToFormat(QImage::Format_RGB32);
    return out;
}

// --- JPEG markers ---

struct Segment {
    uint8_t marker = 0;
    QByteArray payload;
};

// The marker segments before the scan data.
std::vector<Segment> JpegSegments(const QByteArray& bytes) {
    std::vector<Segment> out;
    // A JPEG must begin with the start-of-image marker FF D8. Anything else gives no segments.
    if (bytes.size() < 4 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xD8) return out;
    qsizetype i = 2;
    // Each segment is FF, a marker byte, and a big-endian length that counts itself but not the
    // marker. A length of 67 therefore gives a 65-byte payload starting at i + 4.
    while (i + 4 <= bytes.size() && uint8_t(bytes[i]) == 0xFF) {
        const uint8_t marker = uint8_t(bytes[i + 1]);
        const int len = uint8_t(bytes[i + 2]) << 8 | uint8_t(bytes[i + 3]);
        // A length under 2, or one that runs past the end, stops parsing instead of reading out of
        // bounds.
        if (len < 2 || i + 2 + len > bytes.size()) break;
        out.push_back({marker, bytes.mid(i + 4, len - 2)});
        // Entropy-coded data follows the start-of-scan header and is not split into segments, so
        // parsing stops there. The scan header itself is kept.
        if (marker == 0xDA) break; // start of scan
        // Skips the two marker bytes and the length-counted bytes.
        i += 2 + len;
    }
    return out;
}

// The 64 entries of quantisation table `id` (8-bit tables), if present.
std::optional<std::vector<int>> QuantTable(const QByteArray& jpeg, int id) {
    for (const Segment& s : JpegSegments(jpeg)) {
        if (s.marker != 0xDB) continue;
        qsizetype i = 0;
        while (i < s.payload.size()) {
            // The high nibble gives entry precision, 0 for 8-bit and 1 for 16-bit. The low nibble
            // is the table id. One DQT segment can hold several tables one after another.
            const int pq = uint8_t(s.payload[i]) >> 4;
            const int tq = uint8_t(s.payload[i]) & 15;
            const int entrySize = pq == 0 ? 1 : 2;
            if (i + 1 + 64 * entrySize > s.payload.size()) break;
            // Only 8-bit tables are returned. A 16-bit table with the requested id is skipped.
            if (tq == id && pq == 0) {
                std::vector<int> table;
                // Entries stay in stored order, so element 0 is the DC quantiser.
                for (int k = 0; k < 64; ++k) table.push_back(uint8_t(s.payload[i + 1 + k]));
                return table;
            }
            i += 1 + 64 * entrySize;
        }
    }
    return std::nullopt;
}

// The 16 code-length counts of Huffman table (class, id), if present.
std::optional<std::array<int, 16>> HuffmanCounts(const QByteArray& jpeg, int tableClass, int id) {
    for (const Segment& s : JpegSegments(jpeg)) {
        if (s.marker != 0xC4) continue;
        qsizetype i = 0;
        // A DHT table is one class and id byte, 16 code-length counts, and then as many symbol
        // bytes as the counts add up to. At least 17 bytes must remain.
        while (i + 17 <= s.payload.size()) {
            const int tc = uint8_t(s.payload[i]) >> 4;
            const int th = uint8_t(s.payload[i]) & 15;
            std::array<int, 16> counts{};
            int symbols = 0;
            // Stores each count and adds it to the symbol total, which gives the size of the
            // symbol list to skip.
            for (int k = 0; k < 16; ++k) symbols += counts[k] = uint8_t(s.payload[i + 1 + k]);
            if (tc == tableClass && th == id) return counts;
            i += 17 + symbols;
        }
    }
    return std::nullopt;
}

// Precision, height, width and component count from the baseline frame header.
std::optional<std::array<int, 4>> JpegFrame(const QByteArray& jpeg) {
    // Only a baseline SOF0 frame is read, so a progressive or extended frame gives nullopt. Its
    // payload starts with precision, then 16-bit height, then 16-bit width, then the component
    // count.
    for (const Segment& s : JpegSegments(jpeg))
        if (s.marker == 0xC0 && s.payload.size() >= 6)
            return std::array<int, 4>{
                uint8_t(s.payload[0]), uint8_t(s.payload[1]) << 8 | uint8_t(s.payload[2]),
                uint8_t(s.payload[3]) << 8 | uint8_t(s.payload[4]), uint8_t(s.payload[5])};
    return std::nullopt;
}

int Byte(const QByteArray& bytes, qsizetype i) {
    // Returns -1 past the end, so checks on a short file fail instead of reading outside it.
    return i < bytes.size() ? uint8_t(bytes[i]) : -1;
}

// Checks the file's own header for 24-bit RGB at the page size.
void ExpectRgb24Header(const QByteArray& bytes, ImageFileType type, int w, int h) {
    switch (type) {
    case ImageFileType::Jpeg: {
        const auto frame = JpegFrame(bytes);
        ASSERT_TRUE(frame.has_value()) << "no baseline frame header";
        EXPECT_EQ((*frame)[0], 8);
        EXPECT_EQ((*frame)[1], h);
        EXPECT_EQ((*frame)[2], w);
        EXPECT_EQ((*frame)[3], 3) << "three colour components";
        break;
    }
    case ImageFileType::Bmp:
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        // Bits per pixel is a little-endian 16-bit value at byte 28: the 14-byte file header plus
        // 14 bytes into the info header.
        EXPECT_EQ(Byte(bytes, 28) | Byte(bytes, 29) << 8, 24) << "bits per pixel";
        break;
    case ImageFileType::Png:
        ASSERT_GE(bytes.size(), 33);
        // A PNG has an 8-byte signature and a 4-byte chunk length, which places the first chunk's
        // type at byte 12. Width and height follow, then bit depth at byte 24 and colour type at
        // byte 25.
        EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
        EXPECT_EQ(Byte(bytes, 24), 8) << "bit depth";
        EXPECT_EQ(Byte(bytes, 25), 2) << "colour type RGB";
        break;
    }
}

struct PixelDiff {
    int max = 0;
    double mean = 0;
    int64_t count = 0; // channel values that differ
    int64_t far = 0;   // channel values that differ by more than 24
    int64_t total = 0; // channel values compared
};

PixelDiff Compare(const QImage& image, const plat::Bitmap& bitmap) {
    PixelDiff d;
    int64_t sum = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const uint32_t a = image.pixel(x, y);
            const uint32_t b = bitmap.Row32(y)[x];
            // Shifts 0, 8 and 16 compare blue, green and red. The top byte is never compared.
            for (int shift = 0; shift <= 16; shift += 8) {
                const int diff = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                d.max = std::max(d.max, diff);
                sum += diff;
                if (diff != 0) ++d.count;
                if (diff > 24) ++d.far;
                ++d.total;
            }
        }
    // The mean is per channel value, over three values for each pixel.
    d.mean = double(sum) / (3.0 * bitmap.Width() * bitmap.Height());
    return d;
}

// Everything the surface holds as pictures, to prove that saving leaves it alone.
struct AllPictures {
    LayerBytes layers;
    std::vector<uint8_t> background, screen;
    // The defaulted comparison makes two snapshots equal only if all three members match byte for
    // byte.
    friend bool operator==(const AllPictures&, const AllPictures&) = default;
};

class ExportTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        // All paths below are built inside this temporary folder.
        ASSERT_TRUE(dir.isValid());
    }

    // A colourful page bigger than the control, shown at half scale, with ink on it.
    void MakeInkedPage() {
        plat::Bitmap page;
        page.SetSize(kW, kH);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                page.Row32(y)[x] =
                    uint32_t(x * 255 / (kW - 1)) << 16 | uint32_t(y * 255 / (kH - 1)) << 8 | 0xA0;
        img->BitmapLoad(page, true);
        img->bai = 0.5;
        img->BitmapDisp();
        UsePen({0x0000FF, 4, PEN_KIND_PEN});
        Stroke({{20, 20}, {60, 40}, {120, 30}, {160, 100}});
        UsePen({0x00FF00, 16, PEN_KIND_HIGHLIGHTER});
        Stroke({{30, 120}, {90, 60}, {150, 140}});
        // The composite has the page's size while the shown picture has the control's. The saved
        // file must match the composite.
        ASSERT_EQ(img->Composite().Width(), kW);
        ASSERT_EQ(img->Picture().Width(), kPageW) << "the control stays smaller than the page";
        ASSERT_GT(CountWhere(img->PBitmap, 0x7F7F7F, false), 100) << "ink on the page";
    }

    AllPictures Pictures() const {
        return {Layers(), BitmapBytes(img->BBitmap), BitmapBytes(img->Picture())};
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

// --- the name rule on its own ---

struct RuleCase {
    const char* given;
    const char* separators;
    ImageFileType type;
    const char* written;
};
// Labels each parameter with the name it gives.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << '"' << c.given << '"';
}

class SaveTargetRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SaveTargetRule, TypeAndName) {
    const RuleCase& c = GetParam();
    // The separators are passed in explicitly, so the Windows cases run on every platform.
    const TSaveTarget t =
        SaveTargetFor(QString::fromUtf8(c.given), QString::fromUtf8(c.separators));
    EXPECT_EQ(TypeName(t.type), std::string(TypeName(c.type)));
    EXPECT_EQ(t.fileName.toStdString(), std::string(c.written));
}

// As the cases show, a known extension in any case keeps the name. ".jpeg" becomes ".jpg". Any
// other final extension, including one with a trailing space, is replaced by ".jpg", and a name
// without one gets ".jpg" appended. A full-width dot is not an extension dot, and an extension
// found past the last separator is the only one that counts.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveTargetRule,
    ::testing::Values(
        RuleCase{"/tmp/a.jpg", "/", ImageFileType::Jpeg, "/tmp/a.jpg"},
        RuleCase{"/tmp/a.JPG", "/", ImageFileType::Jpeg, "/tmp/a.JPG"},
        RuleCase{"/tmp/a.jPg", "/", ImageFileType::Jpeg, "/tmp/a.jPg"},
        RuleCase{"/tmp/a.bmp", "/", ImageFileType::Bmp, "/tmp/a.bmp"},
        RuleCase{"/tmp/a.BmP", "/", ImageFileType::Bmp, "/tmp/a.BmP"},
        RuleCase{"/tmp/a.png", "/", ImageFileType::Png, "/tmp/a.png"},
        RuleCase{"/tmp/a.tar.PNG", "/", ImageFileType::Png, "/tmp/a.tar.PNG"},
        RuleCase{"/tmp/a.jpeg", "/", ImageFileType::Jpeg, "/tmp/a.jpg"},
        RuleCase{"/tmp/a.JPEG", "/", ImageFileType::Jpeg, "/tmp/a.jpg"},
        RuleCase{"/tmp/a.gif", "/", ImageFileType::Jpeg, "/tmp/a.jpg"},
        RuleCase{"/tmp/a.png.gif", "/", ImageFileType::Jpeg, "/tmp/a.png.jpg"},
        RuleCase{"/tmp/a", "/", ImageFileType::Jpeg, "/tmp/a.jpg"},
        RuleCase{"/tmp/a.", "/", ImageFileType::Jpeg, "/tmp/a.jpg"},
        RuleCase{"/tmp/a.png ", "/", ImageFileType::Jpeg, "/tmp/a.jpg"},
        RuleCase{"/tmp/.png", "/", ImageFileType::Png, "/tmp/.png"},
        RuleCase{"/tmp/x.y/picture", "/", ImageFileType::Jpeg, "/tmp/x.y/picture.jpg"},
        RuleCase{"x.y/picture", "/", ImageFileType::Jpeg, "x.y/picture.jpg"},
        RuleCase{"picture.bmp", "/", ImageFileType::Bmp, "picture.bmp"},
        RuleCase{"/tmp/写真.Png", "/", ImageFileType::Png, "/tmp/写真.Png"},
        RuleCase{"/tmp/写真．png", "/", ImageFileType::Jpeg, "/tmp/写真．png.jpg"},
        // A backslash ends a folder name only where it is a separator (Windows).
        RuleCase{"C:\\x.y\\picture", "/\\", ImageFileType::Jpeg, "C:\\x.y\\picture.jpg"},
        RuleCase{"C:\\x.y\\picture", "/", ImageFileType::Jpeg, "C:\\x.jpg"},
        RuleCase{"C:\\x.y\\p.BMP", "/\\", ImageFileType::Bmp, "C:\\x.y\\p.BMP"},
        RuleCase{"C:/x.y\\picture", "/\\", ImageFileType::Jpeg, "C:/x.y\\picture.jpg"}));

TEST(SaveTargetRule, PlatformSeparators) {
    // Without the second argument, the platform's own separators apply. A backslash is one only on
    // Windows.
    EXPECT_EQ(SaveTargetFor(QStringLiteral("/a.b/c")).fileName, QStringLiteral("/a.b/c.jpg"));
#ifdef _WIN32
    EXPECT_EQ(SaveTargetFor(QStringLiteral("a.b\\c")).fileName, QStringLiteral("a.b\\c.jpg"));
#else
    EXPECT_EQ(SaveTargetFor(QStringLiteral("a.b\\c")).fileName, QStringLiteral("a.jpg"));
#endif
}

TEST(SaveMessage, IsInTheStringTable) {
    EXPECT_EQ(StringGet(TStringId::SaveFailed).toStdString(), std::string(kMessage));
}

// --- files written by the surface ---

struct SaveCase {
    const char* given;
    ImageFileType type;
    const char* written;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << '"' << c.given << '"';
}

class SaveByName : public ExportTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveByName, WritesThePageAsItsType) {
    const SaveCase& c = GetParam();
    MakeInkedPage();
    // The folder for the "x.y/picture" case, whose dot must not be taken as an extension.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x.y")));
    const AllPictures before = Pictures();

    // BitmapSave returns an empty string on success and the message on failure.
    EXPECT_EQ(img->BitmapSave(Path(QString::fromUtf8(c.given))), QString());

    EXPECT_TRUE(Pictures() == before) << "saving changed the surface's pictures";
    const QString written = Path(QString::fromUtf8(c.written));
    ASSERT_TRUE(QFileInfo(written).isFile()) << c.written;
    // When the name was rewritten, nothing may be written under the name that was given.
    if (std::string(c.given) != c.written) {
        EXPECT_FALSE(QFileInfo::exists(Path(QString::fromUtf8(c.given))));
    }

    const QByteArray bytes = ReadAll(written);
    ExpectRgb24Header(bytes, c.type, kW, kH);
    const Decoded d = Decode(written);
    EXPECT_EQ(d.format.toStdString(), std::string(TypeName(c.type)));
    ASSERT_EQ(d.image.width(), kW);
    ASSERT_EQ(d.image.height(), kH);
    const PixelDiff diff = Compare(d.image, img->Composite());
    if (c.type == ImageFileType::Jpeg) {
        // Close on average; only the sharp colour edges of the ink lose more (the colour
        // planes are stored at half resolution).
        EXPECT_LT(diff.mean, 2.0);
        // Fewer than one channel value in a hundred may be off by more than 24.
        EXPECT_LT(diff.far, diff.total / 100) << "largest difference " << diff.max;
    } else {
        // BMP and PNG are lossless, so every channel value must match the composite exactly.
        EXPECT_EQ(diff.count, 0) << "largest difference " << diff.max;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, SaveByName,
                         ::testing::Values(SaveCase{"a.jpg", ImageFileType::Jpeg, "a.jpg"},
                                           SaveCase{"b.JPG", ImageFileType::Jpeg, "b.JPG"},
                                           SaveCase{"c.Jpg", ImageFileType::Jpeg, "c.Jpg"},
                                           SaveCase{"d.bmp", ImageFileType::Bmp, "d.bmp"},
                                           SaveCase{"e.BMP", ImageFileType::Bmp, "e.BMP"},
                                           SaveCase{"f.png", ImageFileType::Png, "f.png"},
                                           SaveCase{"g.PnG", ImageFileType::Png, "g.PnG"},
                                           SaveCase{"h.jpeg", ImageFileType::Jpeg, "h.jpg"},
                                           SaveCase{"i.gif", ImageFileType::Jpeg, "i.jpg"},
                                           SaveCase{"j", ImageFileType::Jpeg, "j.jpg"},
                                           SaveCase{"x.y/picture", ImageFileType::Jpeg,
                                                    "x.y/picture.jpg"},
                                           SaveCase{"写真.png", ImageFileType::Png, "写真.png"}));

TEST_F(ExportTest, ReplacesAnExistingFile) {
    MakeInkedPage();
    const QString path = Path(QStringLiteral("over.png"));
    // The existing file is 200000 bytes of filler. Afterwards the folder holds only over.png, so
    // the save leaves no temporary or backup file.
    ASSERT_TRUE(WriteAll(path, QByteArray(200000, 'x')));
    EXPECT_EQ(img->BitmapSave(path), QString());
    const Decoded d = Decode(path);
    EXPECT_EQ(d.format, QByteArray("png"));
    EXPECT_EQ(Compare(d.image, img->Composite()).count, 0);
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("over.png")});
}

TEST_F(ExportTest, JpegQualityIsReadAtEverySave) {
    MakeInkedPage();
    const QString path = Path(QStringLiteral("q.jpg"));

    // The quality setting is global. Saving again after changing it must pick up the new value.
    JPEGQuality = 50;
    ASSERT_EQ(img->BitmapSave(path), QString());
    const auto at50 = QuantTable(ReadAll(path), 0);
    ASSERT_TRUE(at50.has_value());
    // In the usual scaling, quality 50 keeps the standard luminance table unchanged, and that
    // table starts at 16.
    EXPECT_EQ((*at50)[0], 16) << "quality 50 writes the standard luminance table";

    JPEGQuality = 100;
    ASSERT_EQ(img->BitmapSave(path), QString());
    const auto at100 = QuantTable(ReadAll(path), 0);
    ASSERT_TRUE(at100.has_value());
    // At quality 100 the scale factor is zero, and every entry is clamped up to 1.
    EXPECT_EQ(*at100, std::vector<int>(64, 1)) << "quality 100 writes an all-ones table";
}

TEST_F(ExportTest, JpegHuffmanTablesAreOptimised) {
    // The plain white page of the fixture: only a handful of DC differences occur.
    const QString path = Path(QStringLiteral("plain.jpg"));
    ASSERT_EQ(img->BitmapSave(path), QString());
    const auto counts = HuffmanCounts(ReadAll(path), 0, 0);
    ASSERT_TRUE(counts.has_value()) << "no DC luminance table";
    // The DC luminance code-length counts of the standard's example table. An optimised table
    // built from this image's few DC values differs from them.
    const std::array<int, 16> standard{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_NE(*counts, standard);
}

struct QualityCase {
    int32_t setting;
    int firstEntry; // first luminance quantiser of the quality it is clamped to
};
void PrintTo(const QualityCase& c, std::ostream* os) {
    *os << "JPEGQuality " << c.setting;
}

class AbsurdQuality : public ExportTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(AbsurdQuality, StillWritesAReadableFileAtTheNearestQuality) {
    MakeInkedPage();
    JPEGQuality = GetParam().setting;
    const QString path = Path(QStringLiteral("absurd.jpg"));
    ASSERT_EQ(img->BitmapSave(path), QString());
    const Decoded d = Decode(path);
    EXPECT_EQ(d.format, QByteArray("jpeg"));
    EXPECT_EQ(d.image.size(), QSize(kW, kH));
    const auto table = QuantTable(ReadAll(path), 0);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ((*table)[0], GetParam().firstEntry);
}

// Settings at or below 0 clamp to quality 1, which scales the first entry of 16 to 800, and that
// is clamped to the 8-bit maximum of 255. Settings above 100 clamp to 100 and give 1.
INSTANTIATE_TEST_SUITE_P(Settings, AbsurdQuality,
                         ::testing::Values(QualityCase{0, 255}, QualityCase{-5, 255},
                                           QualityCase{1000, 1}, QualityCase{101, 1}));

// --- failures ---

enum class Failure { UnwritableFolder, MissingFolder, EmptyName, FolderName, TargetIsFolder };
void PrintTo(Failure f, std::ostream* os) {
    // The names follow the enum's order and are indexed by its value.
    constexpr std::array<const char*, 5> kNames{"unwritable folder", "missing folder", "empty name",
                                                "folder name", "target is a folder"};
    *os << kNames[static_cast<size_t>(f)];
}

class SaveFails : public ExportTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(SaveFails, ReportsTheMessageAndChangesNothing) {
    MakeInkedPage();
    QString name;
    switch (GetParam()) {
    case Failure::UnwritableFolder:
        // Where permissions do not stop writing, the case cannot fail and is skipped.
        if (!PosixPermissionsHold())
            GTEST_SKIP() << "a folder's mode stops neither root nor anyone on Windows";
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        // Read and search without write permission: the folder can be listed, but no file can be
        // created in it.
        ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("locked")),
                                          QFile::ReadOwner | QFile::ExeOwner));
        name = Path(QStringLiteral("locked/picture.png"));
        break;
    case Failure::MissingFolder:
        name = Path(QStringLiteral("missing/folder/picture.bmp"));
        break;
    case Failure::EmptyName:
        name = QString();
        break;
    case Failure::FolderName:
        // A trailing slash names the folder itself, not a file.
        name = dir.path() + QLatin1Char('/');
        break;
    case Failure::TargetIsFolder:
        // A folder already holds the target name.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.png")));
        name = Path(QStringLiteral("taken.png"));
        break;
    }
    // Taken after the set-up, so only what the save itself adds or removes counts.
    const QStringList entriesBefore = Entries(dir.path());
    const AllPictures before = Pictures();

    EXPECT_EQ(img->BitmapSave(name).toStdString(), std::string(kMessage));

    EXPECT_TRUE(Pictures() == before) << "a failed save changed the surface's pictures";
    EXPECT_EQ(Entries(dir.path()), entriesBefore) << "a failed save left something behind";
    if (GetParam() == Failure::UnwritableFolder) {
        EXPECT_TRUE(Entries(Path(QStringLiteral("locked"))).isEmpty());
        // Write permission is given back so the temporary folder can be removed.
        QFile::setPermissions(Path(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (GetParam() == Failure::TargetIsFolder) {
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("taken.png"))).isDir());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFails,
                         ::testing::Values(Failure::UnwritableFolder, Failure::MissingFolder,
                                           Failure::EmptyName, Failure::FolderName,
                                           Failure::TargetIsFolder));

TEST_F(ExportTest, EmptyPictureFailsAndKeepsAnExistingFile) {
    // A fresh surface with no page, separate from the fixture's.
    TPenImage empty; // no page loaded: the composite has no pixels
    const QString path = Path(QStringLiteral("old.png"));
    const QByteArray old("previous picture");
    ASSERT_TRUE(WriteAll(path, old));
    EXPECT_EQ(empty.BitmapSave(path).toStdString(), std::string(kMessage));
    EXPECT_EQ(ReadAll(path), old);
}

#if defined(__unix__)
// A file-size limit stands in for a full disk: writing stops part-way through the file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // With SIGXFSZ ignored, exceeding the limit makes the write fail with an error instead of
        // ending the process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Ok stays false if either the read or the change of the limit fails. The destructor
        // restores the saved limit and handler in any case.
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(ExportTest, FullDiskFailsAndKeepsAnExistingFile) {
    MakeInkedPage();
    const AllPictures before = Pictures();
    for (const char* name : {"full.bmp", "full.png", "full.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromUtf8(name));
        // A first successful save measures how big this type's file is.
        ASSERT_EQ(img->BitmapSave(path), QString());
        const qint64 size = QFileInfo(path).size();
        ASSERT_GT(size, 200);
        const QByteArray old("previous picture");
        // The file is then replaced with short known content that a failed save must not touch.
        ASSERT_TRUE(WriteAll(path, old));
        QString result;
        {
            // The limit lives only inside this block, so the destructor lifts it before any
            // further writing.
            FileSizeLimit limit(static_cast<rlim_t>(size / 2)); // the disk fills half-way
            ASSERT_TRUE(limit.Ok());
            result = img->BitmapSave(path);
        }
        EXPECT_EQ(result.toStdString(), std::string(kMessage));
        EXPECT_EQ(ReadAll(path), old) << "the existing file was damaged";
        // With the old file removed, the folder must be empty, so no partial or temporary file is
        // left.
        QFile::remove(path);
        EXPECT_TRUE(Entries(dir.path()).isEmpty()) << "a partial file was left behind";
    }
    EXPECT_TRUE(Pictures() == before);
}
#endif

// --- the platform writer on its own ---

TEST(WriteImageFile, RefusesBitmapsItCannotWriteAsRgb) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An 8-bit indexed bitmap cannot be written as RGB and is refused.
    plat::Bitmap grey(plat::PixelFormat::Indexed8);
    grey.SetSize(8, 8);
    EXPECT_FALSE(
        plat::WriteImageFile(grey, dir.filePath(QStringLiteral("g.png")), ImageFileType::Png));
    // A default bitmap has no pixels and is refused too. Neither refusal may create a file.
    plat::Bitmap none;
    EXPECT_FALSE(
        plat::WriteImageFile(none, dir.filePath(QStringLiteral("n.png")), ImageFileType::Png));
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

TEST(WriteImageFile, DropsTheFourthByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    plat::Bitmap bitmap;
    bitmap.SetSize(3, 2);
    // The top bytes vary between pixels, but the written files carry only the low 24 bits.
    const std::array<uint32_t, 6> px{0xFF102030, 0x00A0B0C0, 0x7F000000,
                                     0x01FFFFFF, 0x00123456, 0xAB654321};
    for (int i = 0; i < 6; ++i) bitmap.Row32(i / 3)[i % 3] = px[static_cast<size_t>(i)];
    for (const ImageFileType type : {ImageFileType::Png, ImageFileType::Bmp}) {
        const QString path = dir.filePath(QString::fromUtf8(TypeName(type)));
        ASSERT_TRUE(plat::WriteImageFile(bitmap, path, type));
        const QImage image = Decode(path).image;
        ASSERT_EQ(image.size(), QSize(3, 2));
        // The decoded RGB32 pixel is the stored colour with the top byte forced to FF.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(image.pixel(i % 3, i / 3),
                      0xFF000000 | (px[static_cast<size_t>(i)] & 0xFFFFFF))
                << TypeName(type) << " pixel " << i;
    }
}

} // namespace
