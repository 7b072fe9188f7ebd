// The program's texts by locale: Japanese under a Japanese locale (the string table, every
// caption and dialog text built from it, Qt's own dialog texts), English otherwise. The
// formats of the captions are the same in both.

#include "AppFixture.h"
#include "app/Commands.h"
#include "app/Language.h"
#include "app/MainFrm.h"
#include "app/OpenSaveDlg.h"
#include "platform/io/ShareFolder.h"
#include "platform/ui/Action.h"
#include "platform/ui/Translations.h"
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "pens/StringTable.h"
#include "app/ToolIcons.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Whether text has a character of the Japanese scripts (kana or kanji).
bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF)) return true;
    }
    return false;
}

bool IsAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

class TranslationsTest : public AppStateTest {
protected:
    // The build's shipped files, where the program finds Qt's Japanese texts when its Qt
    // has none (the Windows zip's).
    void SetUp() override {
        AppStateTest::SetUp();
        plat::ShareFolderSet(QStringLiteral(INKWARDE_BUILD_SHARE_DIR));
    }
    void TearDown() override {
        plat::ShareFolderSet({});
        plat::TranslationsRemove();
        PenColorNamesSet();
        OpenSaveDlgDefaultsSet();
        AppStateTest::TearDown();
    }
    // The language of locale, then the module defaults as start-up leaves them.
    bool Use(const QLocale& locale) {
        const bool found = LanguageSet(locale);
        SettingsDefaultsSet();
        StartMaximize = false;
        PenCount = 10; // every preset caption shows
        return found;
    }
    // Captions of every command built from the string table, after start-up's updates.
    static QStringList BuiltCaptions(TMainFrm& frm) {
        TCommands& c = *frm.Commands;
        c.UpdateAll();
        QStringList captions;
        for (plat::TAction* a : c.ActPenColorX) captions << a->Caption();
        for (plat::TAction* a : c.ActPenWidthXX) captions << a->Caption();
        for (plat::TAction* a : c.ActPenXX) captions << a->Caption();
        return captions;
    }
};

// "Name(&i)" for colours, "Width w(&i)" for widths, "Kind[ Size](&i)" for presets: one
// word, or two separated by one space, then the accelerator in brackets.
const QRegularExpression kCaptionFormat(QStringLiteral("^[^ ()&]+( [^ ()&]+)?\\(&[0-9]\\)$"));

TEST_F(TranslationsTest, JapaneseLocaleGivesJapaneseTextsInTheSameFormats) {
    ASSERT_TRUE(Use(QLocale(QLocale::Japanese, QLocale::Japan)));
    for (int i = 0; i < kStringCount; ++i) {
        const auto id = static_cast<TStringId>(i);
        SCOPED_TRACE(StringSource(id).toStdString());
        EXPECT_TRUE(HasJapanese(StringGet(id))) << StringGet(id).toStdString();
    }
    // The colour names are the menus' own design-time captions.
    const char* const colours[] = {"レインボー", "水色", "青",   "黒", "紫",
                                   "緑",         "赤",   "黄色", "白"};
    for (int i = 0; i < kPenColorCount; ++i) {
        EXPECT_EQ(PenColors[size_t(i)].Name, QString::fromUtf8(colours[i]));
        EXPECT_EQ(ColorActionText(i).Caption,
                  QString::fromUtf8(colours[i]) + QStringLiteral("(&%1)").arg(i));
    }
    EXPECT_EQ(WidthActionText(3).Caption, QStringLiteral("太さ 8(&4)"));
    EXPECT_EQ(PenNameGet({0x0000FF, 1, PEN_KIND_PEN}), QStringLiteral("ペン 極細"));
    EXPECT_EQ(PenNameGet({0x0000FF, 4, PEN_KIND_PEN}), QStringLiteral("ペン 細字"));
    EXPECT_EQ(PenNameGet({0x0000FF, 8, PEN_KIND_HIGHLIGHTER}), QStringLiteral("蛍光ペン 中字"));
    EXPECT_EQ(PenNameGet({0x0000FF, 12, PEN_KIND_HIGHLIGHTER}), QStringLiteral("蛍光ペン 太字"));
    EXPECT_EQ(PenNameGet({0x0000FF, 16, PEN_KIND_HIGHLIGHTER}), QStringLiteral("蛍光ペン 極太"));
    EXPECT_EQ(PenNameGet({0x0000FF, 40, PEN_KIND_HIGHLIGHTER}), QStringLiteral("蛍光ペン"));

    TMainFrm frm;
    const QStringList captions = BuiltCaptions(frm);
    ASSERT_EQ(captions.size(), 9 + 5 + 10);
    for (const QString& caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_TRUE(HasJapanese(caption));
        EXPECT_TRUE(kCaptionFormat.match(caption).hasMatch());
    }
    EXPECT_EQ(frm.Commands->ActPenXX[0]->Caption(), QStringLiteral("ペン 細字(&0)"));
    EXPECT_EQ(frm.Commands->ActPenColorX[1]->Tag(), 0xFFFF00); // tags do not change

    // The dialogs: a word file is opened; the picture types keep their patterns.
    EXPECT_EQ(OpenTitle, QStringLiteral("単語ファイルを開く"));
    EXPECT_EQ(SaveFilter, QStringLiteral("JPEG形式|*.jpg|BMP形式|*.bmp|PNG形式|*.png|"
                                         "すべての形式|*.jpg;*.jpeg;*.bmp;*.png"));
    // Qt's own texts of the file dialogs and their buttons.
    for (const char* text : {"Look in:", "Save As", "File &name:", "&Open", "&Save"})
        EXPECT_TRUE(HasJapanese(QCoreApplication::translate("QFileDialog", text))) << text;
    EXPECT_TRUE(HasJapanese(QCoreApplication::translate("QPlatformTheme", "Cancel")));
}

TEST_F(TranslationsTest, OtherLocalesKeepTheEnglishTexts) {
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_FALSE(Use(locale));
        for (int i = 0; i < kStringCount; ++i) {
            const auto id = static_cast<TStringId>(i);
            EXPECT_EQ(StringGet(id), StringSource(id));
            EXPECT_TRUE(IsAscii(StringGet(id)));
        }
        EXPECT_EQ(ColorActionText(1).Caption, QStringLiteral("Cyan(&1)"));
        EXPECT_EQ(WidthActionText(3).Caption, QStringLiteral("Width 8(&4)"));
        EXPECT_EQ(OpenTitle, QStringLiteral("Open Image File"));
        TMainFrm frm;
        for (const QString& caption : BuiltCaptions(frm)) {
            SCOPED_TRACE(caption.toStdString());
            EXPECT_TRUE(IsAscii(caption));
            EXPECT_TRUE(kCaptionFormat.match(caption).hasMatch());
        }
        EXPECT_EQ(frm.Commands->ActPenXX[0]->Caption(), QStringLiteral("Pen Thin(&0)"));
    }
}

// Switching back from Japanese leaves no Japanese text behind.
TEST_F(TranslationsTest, SwitchingBackRestoresEnglish) {
    ASSERT_TRUE(Use(QLocale(QLocale::Japanese, QLocale::Japan)));
    EXPECT_FALSE(Use(QLocale(QLocale::English, QLocale::UnitedKingdom)));
    EXPECT_EQ(PenColors[0].Name, QStringLiteral("Rainbow"));
    EXPECT_EQ(StringGet(TStringId::SaveFailed), StringSource(TStringId::SaveFailed));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

} // namespace
