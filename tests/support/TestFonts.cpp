// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFonts.h"

#include "render/TAFont.h"
#include "render/TTextRenderCache.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace TestFonts {

namespace {

// The faces InstallFaceSubstitutions maps; every one is pinned.
const QStringList& windowsFaces()
{
    // Each name is pinned on its own, because a substitution applies only to the family name it is
    // registered under.
    static const QStringList faces = {QStringLiteral("宋体"),          QStringLiteral("SimSun"),
                                      QStringLiteral("新宋体"),        QStringLiteral("NSimSun"),
                                      QStringLiteral("仿宋"),          QStringLiteral("FangSong"),
                                      QStringLiteral("仿宋_GB2312"),   QStringLiteral("楷体"),
                                      QStringLiteral("KaiTi"),         QStringLiteral("楷体_GB2312"),
                                      QStringLiteral("隶书"),          QStringLiteral("LiSu"),
                                      QStringLiteral("华文宋体"),      QStringLiteral("STSong"),
                                      QStringLiteral("华文中宋"),      QStringLiteral("STZhongsong"),
                                      QStringLiteral("华文楷体"),      QStringLiteral("STKaiti"),
                                      QStringLiteral("华文仿宋"),      QStringLiteral("STFangsong"),
                                      QStringLiteral("华文行楷"),      QStringLiteral("华文新魏"),
                                      QStringLiteral("华文隶书"),      QStringLiteral("方正舒体"),
                                      QStringLiteral("黑体"),          QStringLiteral("SimHei"),
                                      QStringLiteral("微软雅黑"),      QStringLiteral("Microsoft YaHei"),
                                      QStringLiteral("幼圆"),          QStringLiteral("YouYuan"),
                                      QStringLiteral("等线"),          QStringLiteral("DengXian"),
                                      QStringLiteral("华文细黑"),      QStringLiteral("STXihei"),
                                      QStringLiteral("华文黑体"),      QStringLiteral("STHeiti"),
                                      QStringLiteral("华文彩云"),      QStringLiteral("华文琥珀"),
                                      QStringLiteral("方正姚体"),      QStringLiteral("Arial"),
                                      QStringLiteral("Tahoma"),        QStringLiteral("Verdana"),
                                      QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                      QStringLiteral("Segoe UI"),      QStringLiteral("Times New Roman"),
                                      QStringLiteral("MS Serif"),      QStringLiteral("Courier New")};
    return faces;
}

} // namespace

QString load(const TKnownFont& font, QString* reason)
{
    // The cache is keyed by file path and lasts for the process, so a font file is registered at
    // most once. Failures are not cached, so a missing file is checked again on each call.
    static QHash<QString, QString> loaded;
    const QString file = QString::fromUtf8(font.file);
    if (const auto it = loaded.constFind(file); it != loaded.constEnd()) {
        return it.value();
    }
    if (!QFile::exists(file)) {
        *reason = QStringLiteral("%1 is missing; run tools/install-deps.sh").arg(file);
        return {};
    }
    const int id = QFontDatabase::addApplicationFont(file);
    const QString family = QString::fromUtf8(font.family);
    // id < 0 means Qt could not register the file. A file whose families lack the expected name is
    // refused too, so a different font cannot stand in unnoticed.
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family)) {
        *reason = QStringLiteral("%1 does not hold %2").arg(file, family);
        return {};
    }
    loaded.insert(file, family);
    return family;
}

TPinnedFaces::TPinnedFaces(const QString& family)
    : m_faces(windowsFaces())
{
    // Installs the program's own substitutions first, so m_saved captures those and the destructor
    // puts them back.
    TAFont::InstallFaceSubstitutions();
    for (const QString& face : m_faces) {
        m_saved.append(QFont::substitutes(face));
        // Removing before inserting makes family the only substitute for the face, rather than one
        // more after the existing ones.
        QFont::removeSubstitutions(face);
        QFont::insertSubstitution(face, family);
    }
    // Layouts of the previous face must not be reused.
    TTextRenderCache::instance().clear();
}

TPinnedFaces::~TPinnedFaces()
{
    // m_faces and m_saved were filled in the same order, so index i pairs a face with its saved
    // list.
    for (qsizetype i = 0; i < m_faces.size(); ++i) {
        QFont::removeSubstitutions(m_faces.at(i));
        QFont::insertSubstitutions(m_faces.at(i), m_saved.at(i));
    }
    // Clears the cache again, so layouts measured with the pinned face are not reused after it is
    // gone.
    TTextRenderCache::instance().clear();
}

void TPinnedFontEnvironment::SetUp()
{
    // Any value other than "noto", including an unset variable, selects WenQuanYi.
    const bool noto = qEnvironmentVariable("CORVALA_TEST_FONT") == u"noto";
    QString reason;
    const QString family = load(noto ? kNotoSans : kWenQuanYi, &reason);
    if (family.isEmpty()) {
        // Skipping in the environment's SetUp skips every test. m_pinned stays null, so TearDown
        // changes nothing.
        GTEST_SKIP() << reason.toStdString();
    }
    m_pinned = std::make_unique<TPinnedFaces>(family);
    // The current application font is saved before it changes so TearDown can restore it. The new
    // font keeps its other properties but uses the one family.
    m_appFont = QGuiApplication::font();
    QFont font = m_appFont;
    font.setFamilies({family});
    QGuiApplication::setFont(font);
}

void TPinnedFontEnvironment::TearDown()
{
    // Restores the font before the substitutions are undone, and does so only if SetUp got as far
    // as pinning.
    if (m_pinned) {
        QGuiApplication::setFont(m_appFont);
        m_pinned.reset();
    }
}

} // namespace TestFonts
