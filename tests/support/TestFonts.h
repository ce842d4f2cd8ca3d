// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Fonts that tests measure with, taken from files tools/install-deps.sh
// installs, so a result does not depend on what else a machine has.
namespace TestFonts {

struct TKnownFont
{
    const char* file;
    const char* family;
};

// WenQuanYi Micro Hei and Noto Sans CJK SC: the two font sets a Debian
// desktop commonly draws Chinese with.
inline constexpr TKnownFont kWenQuanYi{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei"};
inline constexpr TKnownFont kNotoSans{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"};
inline constexpr TKnownFont kNotoSerif{"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC"};
// CJK Extension B and beyond.
inline constexpr TKnownFont kHanaMinB{"/usr/share/fonts/truetype/hanazono/HanaMinB.ttf", "HanaMinB"};

// Registers the font file with the application (once) and returns its
// family; empty with the reason when the file is missing or unreadable.
QString load(const TKnownFont& font, QString* reason);

// Makes every Windows face the stored settings name ("宋体", "黑体", "Arial",
// ...) resolve to `family` alone, so layouts measure with one known face.
// Pin before the first text is laid out: Qt keeps the faces it matched.
// The destructor puts the program's substitutions back.
class TPinnedFaces
{
public:
    explicit TPinnedFaces(const QString& family);
    ~TPinnedFaces();
    TPinnedFaces(const TPinnedFaces&) = delete;
    TPinnedFaces& operator=(const TPinnedFaces&) = delete;

private:
    QStringList m_faces;
    QList<QStringList> m_saved;
};

// For test programs whose checks measure text: before the first test, pins
// the Windows faces and the application font to one known face, WenQuanYi
// Micro Hei, or Noto Sans CJK SC when CORVALA_TEST_FONT=noto (ctest runs
// such programs once with each). Skips every test when the font is missing.
// Register with ::testing::AddGlobalTestEnvironment.
class TPinnedFontEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<TPinnedFaces> m_pinned;
    QFont m_appFont;
};

} // namespace TestFonts
