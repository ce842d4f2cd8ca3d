// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFonts.h"
#include "render/CjkFonts.h"
#include "render/TAFont.h"
#include "render/TGlyphCoverage.h"
#include "render/TTextRenderCache.h"

#include <QFontMetrics>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// One face alone, without the system's fallback, shows what that face draws.
QFont only(const QString& family)
{
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// The face the text's first glyph run is drawn with.
QString drawnWith(const TFont& font, const QString& text)
{
    TTextRenderCache::TLayoutRequest request;
    request.text = text;
    request.font = TAFont::toQFont(font);
    const TLaidOutText laid = TTextRenderCache::instance().layout(request);
    return laid.runs.isEmpty() ? QString() : laid.runs.first().rawFont().familyName();
}

} // namespace

TEST(GlyphCoverage, EachFontSetDrawsWhatItHolds)
{
    struct Case
    {
        TestFonts::TKnownFont font;
        QString text;
        bool drawable;
        QString missing;
    };
    const QString liYan = QStringLiteral("李䶮"); // U+4DAE, CJK Extension A
    const QString extB = QString::fromUcs4(U"𠀀"); // U+20000, CJK Extension B
    const Case cases[] = {
        {TestFonts::kWenQuanYi, QStringLiteral("张三丰 802517"), true, {}},
        {TestFonts::kWenQuanYi, liYan, false, QStringLiteral("䶮")},
        {TestFonts::kWenQuanYi, liYan + liYan, false, QStringLiteral("䶮")},
        {TestFonts::kNotoSans, liYan, true, {}},
        // Noto CJK lacks most of Extension B; HanaMin has it.
        {TestFonts::kNotoSans, QStringLiteral("王") + extB, false, extB},
        {TestFonts::kHanaMinB, extB, true, {}},
        // Spaces, joiners and variation selectors draw nothing in any face.
        {TestFonts::kWenQuanYi, QStringLiteral("张\u3000三\u200D\uFE0F\t"), true, {}},
        // Unassigned code points: no face has them.
        {TestFonts::kNotoSans, QStringLiteral("李") + QChar(0x0378), false, QString(QChar(0x0378))},
    };
    for (const Case& c : cases) {
        QString reason;
        const QString family = TestFonts::load(c.font, &reason);
        if (family.isEmpty()) {
            GTEST_SKIP() << reason.toStdString();
        }
        TGlyphCoverage coverage(only(family));
        EXPECT_EQ(coverage.canDraw(c.text), c.drawable) << c.text.toStdString() << " in " << family.toStdString();
        EXPECT_EQ(coverage.undrawable(c.text), c.missing) << c.text.toStdString() << " in " << family.toStdString();
    }
}

TEST(GlyphCoverage, CountMessageNamesHowManyNames)
{
    EXPECT_TRUE(TGlyphCoverage::countMessage(0).isEmpty());
    EXPECT_EQ(TGlyphCoverage::countMessage(1).toStdString(), "1 个名字含有无法显示的字符");
    EXPECT_EQ(TGlyphCoverage::countMessage(12).toStdString(), "12 个名字含有无法显示的字符");
}

TEST(CjkFallback, EveryDrawnFontCarriesTheChainAfterItsOwnFace)
{
    TFont font;
    font.setName(QStringLiteral("宋体"));
    font.setSize(24);
    QStringList families = TAFont::toQFont(font).families();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(families.first(), QStringLiteral("宋体"));
    for (QString& family : families) {
        family = family.toLower();
    }
    // Every face of the chain, in its order...
    qsizetype last = 0;
    for (const QString& family : CjkFallbackFamilies()) {
        const qsizetype at = families.indexOf(family.toLower());
        EXPECT_GT(at, last) << family.toStdString();
        last = at;
    }
    // ...after the Song faces "宋体" stands for: Qt tries the list before
    // any substitute, so a sans face first would win over them.
    EXPECT_LT(families.indexOf(u"noto serif cjk sc"), families.indexOf(u"noto sans cjk sc"));
    EXPECT_EQ(families.removeDuplicates(), 0);

    // A face already in the chain is not repeated.
    QFont noto(QStringLiteral("Noto Sans CJK SC"));
    AddCjkFallbacks(noto);
    EXPECT_EQ(noto.families().count(QStringLiteral("Noto Sans CJK SC")), 1);
    EXPECT_EQ(noto.families().size(), CjkFallbackFamilies().size());
}

// The rare name that showed as "李□": its Extension A character comes from a
// face of the chain even when the named face lacks it.
TEST(CjkFallback, ExtensionANamesAreDrawnWhenTheNamedFaceLacksThem)
{
    QString reason;
    const QString wqy = TestFonts::load(TestFonts::kWenQuanYi, &reason);
    const QString noto = TestFonts::load(TestFonts::kNotoSans, &reason);
    if (wqy.isEmpty() || noto.isEmpty()) {
        GTEST_SKIP() << reason.toStdString();
    }
    ASSERT_FALSE(QFontMetrics(only(wqy)).inFontUcs4(0x4DAE));
    TFont font;
    font.setName(wqy);
    font.setSize(30);
    EXPECT_TRUE(TGlyphCoverage(TAFont::toQFont(font)).canDraw(QStringLiteral("李䶮")));
    // And the glyph really is there: shaping gives no missing-glyph index.
    TTextRenderCache::TLayoutRequest request;
    request.text = QStringLiteral("李䶮");
    request.font = TAFont::toQFont(font);
    const TLaidOutText laid = TTextRenderCache::instance().layout(request);
    int glyphs = 0;
    for (const QGlyphRun& run : laid.runs) {
        for (quint32 index : run.glyphIndexes()) {
            EXPECT_NE(index, 0u);
            ++glyphs;
        }
    }
    EXPECT_EQ(glyphs, 2);
    EXPECT_EQ(drawnWith(font, QStringLiteral("李")).toLower(), wqy.toLower());
}
