/*
 * Checks the pen model against its built-in preset, colour and width tables, and checks that the
 * defaults functions restore them. The InkColor tests show how a pen's colour word and the shared
 * PenCounter pick an RGB value and a solid or clear line style, and when the counter advances. The
 * PenNext tests follow how PenNext walks the cursor CrPenNo over the first PenCount presets, and
 * how colour, width, kind and preset commands decide which preset comes next. Further tests cover
 * pen names, colour lookup, rainbow revision, pressure widths and alpha by kind. The last test
 * checks that every settings row marked as changing ink also changes InkContextCurrent.
 */
#include "pens/PenModel.h"
#include "settings/Settings.h"
#include "settings/SettingsTable.h"
#include "pens/InkContext.h"

#include <gtest/gtest.h>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// Every test starts from the built-in settings and pens (tests/support/ModuleState).
class PenModelTest : public ::testing::Test {};

TEST_F(PenModelTest, BuiltInTables) {
    // Each preset is {colour, width, kind}: the first three are width-4 pens of kind 1, and the
    // other seven are kind-0 pens of width 16 or 12.
    const std::vector<TPenType> presets = {{0x0000FF, 4, 1},  {0xFF0000, 4, 1},  {0x00FFFF, 4, 1},
                                           {0xFF00FF, 16, 0}, {0x00FF00, 16, 0}, {0xFFFF00, 12, 0},
                                           {0xFF00FF, 12, 0}, {0xFFFFFF, 12, 0}, {0x0000FF, 12, 0},
                                           {0x99FF99, 12, 0}};
    for (size_t i = 0; i < presets.size(); ++i) EXPECT_EQ(PenPresets[i], presets[i]) << i;

    // The colour table is indexed in this order; the names show that red sits in the low byte
    // (0x0000FF is "Red") and blue in the high byte.
    const std::vector<std::pair<int32_t, const char*>> colors = {
        {0x08000000, "Rainbow"}, {0xFFFF00, "Cyan"},    {0xFF0000, "Blue"},
        {0x000000, "Black"},     {0xFF00FF, "Magenta"}, {0x00FF00, "Green"},
        {0x0000FF, "Red"},       {0x00FFFF, "Yellow"},  {0xFFFFFF, "White"}};
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(PenColors[i].Color, colors[i].first) << i;
        EXPECT_EQ(PenColors[i].Name, QString::fromLatin1(colors[i].second)) << i;
    }
    EXPECT_EQ(PenWidths, (std::array<int32_t, 5>{1, 2, 4, 8, 16}));
    EXPECT_EQ(FUDE_PEN, (TPenType{0x08000001, 32, 0}));
    // Before CrPenStart the cursor is -1 (no preset chosen) and the segment counter is 0.
    EXPECT_EQ(CrPenNo, -1);
    EXPECT_EQ(PenCounter, 0);
}

TEST_F(PenModelTest, DefaultsSetRestoresChangedTables) {
    PenPresets[3] = {1, 2, 3};
    PenColors[1] = {0x123456, QStringLiteral("x")};
    PenWidths[0] = 30;
    PenCounter = 9;
    CrPenNo = 4;
    // One call restores the presets, colour names, widths, the counter and the cursor together.
    PenModelDefaultsSet();
    EXPECT_EQ(PenPresets[3], (TPenType{0xFF00FF, 16, 0}));
    EXPECT_EQ(PenColors[1].Color, 0xFFFF00);
    EXPECT_EQ(PenColors[1].Name, QStringLiteral("Cyan"));
    EXPECT_EQ(PenWidths[0], 1);
    EXPECT_EQ(PenCounter, 0);
    EXPECT_EQ(CrPenNo, -1);

    PenPresets[9] = {1, 2, 3};
    PenWidths[0] = 30;
    // Only the presets return to their defaults; the width changed above stays at 30.
    PenPresetsDefaultSet(); // presets only
    EXPECT_EQ(PenPresets[9], (TPenType{0x99FF99, 12, 0}));
    EXPECT_EQ(PenWidths[0], 30);
}

// One InkColor call: the colour word and the counter going in, then the expected RGB value, line
// style and counter coming out.
struct InkCase {
    int32_t color;
    int32_t counter;
    uint32_t rgb;
    TLineStyle style;
    int32_t counterAfter;
};

class InkColorTest : public PenModelTest, public ::testing::WithParamInterface<InkCase> {};

TEST_P(InkColorTest, ColourStyleAndCounter) {
    const InkCase& c = GetParam();
    PenCounter = c.counter;
    // PenCounter is passed in and read back afterwards, so the test sees any advance InkColor
    // makes to it.
    const TInkColor ink = InkColor(c.color, PenCounter, InkContextCurrent());
    EXPECT_EQ(ink.Color, c.rgb);
    EXPECT_EQ(ink.Style, c.style);
    EXPECT_EQ(PenCounter, c.counterAfter);
}

constexpr auto S = TLineStyle::Solid;
constexpr auto C = TLineStyle::Clear;

// Worked cases: counter 41 becomes 42 mod 42 = 0, and 100 becomes 101 mod 42 = 17. FUDE_COLOR at
// counter 100 takes entry 100 mod 7 = 2 (0x0066FF) and leaves the counter alone. RAINBOW at 41
// takes entry 6 (0xCC6666), and -1 also lands on entry 6. A dotted word at counter 9 is phase 9
// mod 6 = 3, which is solid.
INSTANTIATE_TEST_SUITE_P(
    Cases, InkColorTest,
    ::testing::Values(
        // Ordinary colours advance the counter modulo 42.
        InkCase{0x123456, 41, 0x123456, S, 0}, InkCase{0x123456, 100, 0x123456, S, 17},
        InkCase{0x000000, 0, 0x000000, S, 1},
        // The per-stroke colour takes entry counter mod 7 and never advances.
        InkCase{FUDE_COLOR, 1, 0x0000FF, S, 1}, InkCase{FUDE_COLOR, 7, 0xFF00FF, S, 7},
        InkCase{FUDE_COLOR, 100, 0x0066FF, S, 100},
        InkCase{FUDE_COLOR | DOTTED_FLAG, 4, 0x00FF00, C, 4},
        // Rainbow: entry counter mod 7, then advance.
        InkCase{RAINBOW, 41, 0xCC6666, S, 0}, InkCase{RAINBOW | DOTTED_FLAG, 3, 0x00FFFF, S, 4},
        // Dotted colours: solid on phases 0 and 3 of six.
        InkCase{DOTTED_FLAG, 1, 0x000000, C, 2}, InkCase{DOTTED_FLAG, 9, 0x000000, S, 10},
        InkCase{0x18FF0000, 0, 0xFF0000, S, 1}, InkCase{0x10FF0000, 2, 0xFF0000, C, 3},
        // A counter left below 0 still picks a colour of the cycle.
        InkCase{RAINBOW, -1, 0xCC6666, S, 0}));

TEST_F(PenModelTest, RainbowSegmentsCycleThroughTheSevenColours) {
    std::vector<uint32_t> drawn;
    for (int i = 0; i < 8; ++i)
        drawn.push_back(InkColor(RAINBOW, PenCounter, InkContextCurrent()).Color);
    // Starting from counter 0, the eight calls take entries 0 to 6 and then 7 mod 7 = 0 again,
    // advancing the counter once per call.
    EXPECT_EQ(drawn, (std::vector<uint32_t>{0xFF00FF, 0x0000FF, 0x0066FF, 0x00FFFF, 0x00FF00,
                                            0xFF0000, 0xCC6666, 0xFF00FF}));
    EXPECT_EQ(PenCounter, 8);
}

TEST_F(PenModelTest, DottedLineDrawsEveryThirdSegment) {
    std::vector<int> drawn;
    for (int segment = 1; segment <= 12; ++segment) {
        if (InkColor(DOTTED_FLAG, PenCounter, InkContextCurrent()).Style == TLineStyle::Solid)
            drawn.push_back(segment);
    }
    // The counter is 0 to 11 before segments 1 to 12, and the style is solid only when the counter
    // mod 3 is 0 (counters 0, 3, 6 and 9), which gives segments 1, 4, 7 and 10.
    EXPECT_EQ(drawn, (std::vector<int>{1, 4, 7, 10}));
}

TEST_F(PenModelTest, DotStyleOnlyForTheDottedFlag) {
    for (int32_t counter = 0; counter < 6; ++counter) {
        PenCounter = counter;
        EXPECT_EQ(DotStyle(0xFF0000, PenCounter), TLineStyle::Solid);
        EXPECT_EQ(DotStyle(0x10FF0000, PenCounter),
                  counter % 3 == 0 ? TLineStyle::Solid : TLineStyle::Clear);
        // Unlike InkColor, DotStyle only reads the counter and never advances it.
        EXPECT_EQ(PenCounter, counter);
    }
}

// PenNext from the start-up state (CrPen preset 0, CrPenNo 0).
std::vector<int32_t> PressButton3(int times) {
    std::vector<int32_t> chosen;
    for (int i = 0; i < times; ++i) {
        // Each press must leave CrPen equal to the preset that the new cursor points at.
        PenNext(CrPen);
        EXPECT_EQ(CrPen, PenPresets[static_cast<size_t>(CrPenNo)]);
        chosen.push_back(CrPenNo);
    }
    return chosen;
}

TEST_F(PenModelTest, PenNextCyclesThePresetsInUse) {
    CrPenStart();
    EXPECT_EQ(CrPen, PenPresets[0]);
    // With the five presets in use, the cursor goes 1, 2, 3, 4 and then wraps to 0.
    EXPECT_EQ(PressButton3(6), (std::vector<int32_t>{1, 2, 3, 4, 0, 1}));

    PenCount = 1;
    CrPenStart();
    // With one preset in use, every press stays on preset 0.
    EXPECT_EQ(PressButton3(3), (std::vector<int32_t>{0, 0, 0}));

    // A cursor beyond the presets in use (PenCount lowered) wraps to preset 0.
    PenCount = 5;
    CrPenNo = 8;
    // Cursor 8 is not below PenCount 5, so it goes to 0 rather than to 9.
    EXPECT_EQ(PressButton3(1), (std::vector<int32_t>{0}));
}

struct CommandCase {
    const char* what;
    int32_t penCount;
    void (*command)();
    // The command is a captureless lambda, so it converts to this plain function pointer.
    int32_t next; // preset that the next PenNext selects
};

class PenCommandTest : public PenModelTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PenCommandTest, NextPresetAfterACommand) {
    const CommandCase& c = GetParam();
    PenCount = c.penCount;
    // Every case starts from preset 0 with the cursor at 0.
    CrPenStart();
    c.command();
    PenNext(CrPen);
    EXPECT_EQ(CrPenNo, c.next) << c.what;
    EXPECT_EQ(CrPen, PenPresets[static_cast<size_t>(c.next)]) << c.what;
}

// Red on preset 0 {0x0000FF, 4, 1} gives {0xFF0000, 4, 1}, which is preset 1, so the next is 2.
// Colour 0x123456, or kind 0 on preset 0 ({0x0000FF, 4, 0}), matches no preset, so the next is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PenCommandTest,
    ::testing::Values(CommandCase{"colour makes preset 1", 5, [] { CrPenColorSet(0xFF0000); }, 2},
                      CommandCase{"colour matching no preset", 5, [] { CrPenColorSet(0x123456); },
                                  0},
                      CommandCase{"colour makes the last preset in use", 5,
                                  [] {
                                      // Preset 3 {0xFF00FF, 16, 0} recoloured green becomes preset
                                      // 4, the last of the five in use, so PenNext wraps to 0.
                                      CrPenPresetSet(3);
                                      CrPenColorSet(0x00FF00);
                                  },
                                  0},
                      CommandCase{"width makes preset 6, not in use", 5,
                                  [] {
                                      // Preset 3 at width 12 equals preset 6, but only presets 0
                                      // to 4 are in use, so the match does not count and PenNext
                                      // goes to 0.
                                      CrPenPresetSet(3);
                                      CrPenWidthSet(12);
                                  },
                                  0},
                      CommandCase{"width makes preset 6, in use", 10,
                                  [] {
                                      // With ten presets in use, the width-12 match on preset 6
                                      // counts, so PenNext selects 7.
                                      CrPenPresetSet(3);
                                      CrPenWidthSet(12);
                                  },
                                  7},
                      CommandCase{"kind matching no preset", 5, [] { CrPenKindSet(0); }, 0},
                      CommandCase{"colour drops the cursor and searches", 5,
                                  [] {
                                      // Preset 2 is {0x00FFFF, 4, 1}, so setting that colour finds
                                      // preset 2 by search, and the next is 3.
                                      CrPenPresetSet(2); // cursor still 0
                                      CrPenColorSet(0x00FFFF);
                                  },
                                  3},
                      CommandCase{"preset command keeps the cursor", 10,
                                  [] {
                                      // CrPenPresetSet changes only the pen, so the cursor stays
                                      // at 2 and PenNext selects 3.
                                      PenNext(CrPen);
                                      PenNext(CrPen); // CrPenNo 2
                                      CrPenPresetSet(5);
                                  },
                                  3}));

TEST_F(PenModelTest, PresetCommandSetsThePenOnly) {
    CrPenStart();
    CrPenPresetSet(5);
    EXPECT_EQ(CrPen, PenPresets[5]);
    // The cursor stays where CrPenStart put it.
    EXPECT_EQ(CrPenNo, 0);
    CrPenPresetSet(10); // out of range: ignored
    EXPECT_EQ(CrPen, PenPresets[5]);
}

TEST_F(PenModelTest, PenNameGetByWidthAndKind) {
    struct Case {
        int32_t width;
        const char* size; // nullptr: no size word
    };
    // Width bands: 1 is Super-Thin, 2 to 5 Thin, 6 to 11 Middle, 12 to 15 Thick, and 16 to 32
    // Super-Thick; any width outside 1 to 32 gets no size word.
    const Case cases[] = {{1, "Super-Thin"},   {2, "Thin"},   {5, "Thin"},   {6, "Middle"},
                          {11, "Middle"},      {12, "Thick"}, {15, "Thick"}, {16, "Super-Thick"},
                          {32, "Super-Thick"}, {0, nullptr},  {33, nullptr}, {40, nullptr},
                          {-4, nullptr}};
    // Kind 1 is named "Pen", while kinds 0 and 2 both read "Highlighter".
    const std::pair<uint8_t, const char*> kinds[] = {
        {0, "Highlighter"}, {1, "Pen"}, {2, "Highlighter"}};
    for (const auto& [kind, kindWord] : kinds) {
        for (const Case& c : cases) {
            QString expected = QString::fromLatin1(kindWord);
            if (c.size) expected += QLatin1Char(' ') + QString::fromLatin1(c.size);
            EXPECT_EQ(PenNameGet({0xFF0000, c.width, kind}), expected)
                << "width " << c.width << " kind " << int(kind);
        }
    }
}

TEST_F(PenModelTest, PenNamesGetListsThePresetsInUse) {
    PenCount = 5;
    // The five presets in use are three width-4 pens and two width-16 kind-0 pens, joined by CRLF
    // with no separator after the last name.
    EXPECT_EQ(PenNamesGet(PenPresets),
              QStringLiteral("Pen Thin\r\nPen Thin\r\nPen Thin\r\nHighlighter Super-Thick\r\n"
                             "Highlighter Super-Thick"));
    PenCount = 1;
    EXPECT_EQ(PenNamesGet(PenPresets), QStringLiteral("Pen Thin"));
    PenCount = 10;
    // Ten names joined give nine separators.
    EXPECT_EQ(PenNamesGet(PenPresets).count(QStringLiteral("\r\n")), 9);
}

TEST_F(PenModelTest, ColorIndexGetIgnoresTheDottedFlag) {
    // The dotted flag is masked off before the table search, so each dotted word finds its plain
    // colour's index; words found in no entry give -1.
    const std::pair<int32_t, int32_t> cases[] = {{0x18FF0000, 2},
                                                 {0x10FF0000, 2},
                                                 {0xFF0000, 2},
                                                 {RAINBOW, 0},
                                                 {RAINBOW | DOTTED_FLAG, 0},
                                                 {0x000000, 3},
                                                 {DOTTED_FLAG, 3},
                                                 {0xFFFFFF, 8},
                                                 {0x123456, -1},
                                                 {FUDE_COLOR, -1},
                                                 {0x01000005, -1}};
    for (const auto& [color, index] : cases) {
        EXPECT_EQ(ColorIndexGet(color), index) << std::hex << color;
    }
    // The first matching entry wins.
    PenColors[5].Color = 0xFF0000;
    EXPECT_EQ(ColorIndexGet(0xFF0000), 2);
    PenColors[2].Color = 0x111111;
    EXPECT_EQ(ColorIndexGet(0xFF0000), 5);
}

TEST_F(PenModelTest, ReviseColorGetTurnsRainbowIntoPerStroke) {
    struct Case {
        int32_t color;
        int32_t revise;
        int32_t result;
    };
    // Only the plain RAINBOW word with PenRevise 1 becomes FUDE_COLOR; revise 0 or 2, a dotted
    // rainbow, and other colours pass through unchanged.
    const Case cases[] = {
        {RAINBOW, 1, FUDE_COLOR}, {RAINBOW, 0, RAINBOW},
        {RAINBOW, 2, RAINBOW},    {RAINBOW | DOTTED_FLAG, 1, RAINBOW | DOTTED_FLAG},
        {0xFF0000, 1, 0xFF0000},  {FUDE_COLOR, 0, FUDE_COLOR}};
    for (const Case& c : cases) {
        PenRevise = c.revise;
        EXPECT_EQ(ReviseColorGet(c.color, InkContextCurrent()), c.result)
            << c.color << " revise " << c.revise;
    }
}

TEST_F(PenModelTest, PressureWidthRoundsHalvesToEven) {
    PenPressure = false;
    // With pressure off, the stored width comes back whatever the pressure.
    EXPECT_EQ(PressureWidth(0, 8, InkContextCurrent()), 8);
    EXPECT_EQ(PressureWidth(512, 8, InkContextCurrent()), 8);

    PenPressure = true;
    struct Case {
        int32_t pressure;
        int32_t width;
        int32_t result;
    };
    // The result is pressure × width / 1024, rounded half to even: 512×3 → 1.5 → 2, 512×5 → 2.5 →
    // 2, 51×10 → 0.498 → 0, and 512×-3 → -1.5 → -2. 2048×32 gives 64, so there is no upper clamp.
    const Case cases[] = {{512, 1, 0},   {512, 3, 2},  {512, 5, 2},  {512, 7, 4},   {1024, 16, 16},
                          {0, 16, 0},    {300, 10, 3}, {100, 10, 1}, {51, 10, 0},   {52, 10, 1},
                          {512, -3, -2}, {768, 2, 2},  {256, 2, 0},  {2048, 32, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(PressureWidth(c.pressure, c.width, InkContextCurrent()), c.result)
            << c.pressure << " x " << c.width;
    }
}

TEST_F(PenModelTest, PenAlphaByKind) {
    MarkerPenAlpha = 100;
    // Kind 1 is always opaque (255); kinds 0 and 2 take MarkerPenAlpha.
    EXPECT_EQ(PenAlphaGet(1, InkContextCurrent()), 255);
    EXPECT_EQ(PenAlphaGet(0, InkContextCurrent()), 100);
    EXPECT_EQ(PenAlphaGet(2, InkContextCurrent()), 100);
    // Only the low eight bits of the setting are used, so 0x1C8 gives 0xC8.
    MarkerPenAlpha = 0x1C8;
    EXPECT_EQ(PenAlphaGet(0, InkContextCurrent()), 0xC8);
}

} // namespace

namespace {

// A value of the row's variable other than the one it holds, within the row's limit where
// the limit is a range: what a user or a hand-edited store could set.
void ChangeWithinLimit(const TSettingRow& row) {
    // A limit is a range only for Clamp and InRange, and only then is hi used for wrapping.
    const TSettingLimit& limit = row.limit;
    const bool ranged =
        limit.kind == TSettingLimitKind::Clamp || limit.kind == TSettingLimitKind::InRange;
    std::visit(
        [&](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            // Each type gets a different value: a bool is flipped, a string gets an 'x' appended,
            // and a number goes up by one.
            if constexpr (std::is_same_v<T, bool>) {
                *value = !*value;
            } else if constexpr (std::is_same_v<T, QString>) {
                value->append(QLatin1Char('x'));
            } else {
                // Going through double lets every numeric type share one path. Past a range's hi
                // the value wraps to lo: with lo 0, hi 10 and value 10, 11 > 10 gives 0.
                const double next = static_cast<double>(*value) + 1;
                *value = static_cast<T>(ranged && next > limit.hi ? limit.lo : next);
            }
        },
        row.value);
}

} // namespace

// The replay checkpoint is of use only while the ink context is equal: a setting that
// changes how ink is drawn but is left out of the context would bring back pixels drawn
// under its old value. Every row marked so must change the context.
TEST(InkContextTest, EverySettingThatChangesInkIsPartOfTheContext) {
    const QStringList keys = InkSettingKeys();
    // An empty key list would leave the check below with nothing ink-related to test.
    ASSERT_FALSE(keys.isEmpty());
    for (const TSettingRow& row : SettingsTable()) {
        if (!row.changesInk) continue;
        SCOPED_TRACE(row.key.toStdString());
        // Each row starts from the defaults, so an earlier row's change cannot mask or add to this
        // one.
        SettingsDefaultsSet();
        const TInkContext before = InkContextCurrent();
        ChangeWithinLimit(row);
        EXPECT_FALSE(InkContextCurrent() == before)
            << row.section.toStdString() << "/" << row.key.toStdString()
            << " changes ink but not the ink context";
    }
    // The defaults are restored so that later tests do not inherit the last row's changed value.
    SettingsDefaultsSet();
}
