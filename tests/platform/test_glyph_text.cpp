// Kept text measurements and masks equal what Qt answers afresh.

#include "platform/text/GlyphText.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Numbers as stroke-order discs show them, and a few other texts, in several cells; each
// asked twice (the second answer comes from what was kept) and compared with a fresh one.
TEST(GlyphText, KeptAnswersEqualFreshOnes) {
    std::mt19937 rng(1616);
    const QString families[] = {QString(), QStringLiteral("DejaVu Sans")};
    const QString others[] = {QString(), QStringLiteral("W"), QStringLiteral("あいう"),
                              QStringLiteral("1 2")};
    for (int round = 0; round < 200; ++round) {
        const QString& family = families[rng() % 2];
        const int32_t cell = 1 + static_cast<int32_t>(rng() % 40);
        const QString text =
            round % 5 == 4 ? others[rng() % 4] : QString::number(static_cast<int>(rng() % 994));
        SCOPED_TRACE(testing::Message() << "family '" << family.toStdString() << "' cell " << cell
                                        << " text '" << text.toStdString() << "'");
        const plat::Size fresh = plat::MeasureTextUncached(family, cell, text);
        const plat::GlyphMask freshMask = plat::RenderTextMaskUncached(family, cell, text);
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(plat::MeasureText(family, cell, text), fresh);
            const plat::GlyphMask mask = plat::RenderTextMask(family, cell, text);
            EXPECT_EQ(mask.width, freshMask.width);
            EXPECT_EQ(mask.height, freshMask.height);
            EXPECT_EQ(mask.coverage, freshMask.coverage);
        }
        EXPECT_EQ(freshMask.width, fresh.cx);
    }
}

} // namespace
