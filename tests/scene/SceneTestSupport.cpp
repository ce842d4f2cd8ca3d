// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneTestSupport.h"

#include "TestConfig.h"
#include "render/ui/TAGraphicControl.h"

#include <QFileInfo>

namespace SceneTest {

// Path literals are joined at compile time, so every picture resolves under the run folder baked
// into the build rather than beside the running program.
QString SystemPicture(const QString& name)
{
    return QStringLiteral(CORVALA_RUN_DIR "/Media/Systems/") + name;
}

QString SkinPicture(const QString& name)
{
    return QStringLiteral(CORVALA_RUN_DIR "/Skins/Default/") + name;
}

bool UseRunFolderPictures(QString* why)
{
    // Both halves of the lookup are installed before the files are checked, so the elements stay
    // redirected even when this returns false.
    TPictureSource source;
    source.systemFile = &SystemPicture;
    source.skinFile = &SkinPicture;
    TAGraphicControl::SetPictureSource(source);
    // Only these two files are probed as the sign that the shipped pictures exist.
    for (const QString& file : {SystemPicture(QStringLiteral("lock.png")), SkinPicture(QStringLiteral("Menu.png"))}) {
        if (!QFileInfo::exists(file)) {
            *why = QStringLiteral("shipped pictures missing (build target corvala_media): ") + file;
            return false;
        }
    }
    return true;
}

QRect InkBox(const QImage& image, int minAlpha, const QRect& within)
{
    // A null rectangle means the whole image; any other is clipped to the image so pixel() never
    // reads outside it.
    const QRect area = within.isNull() ? image.rect() : within & image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > minAlpha) {
                // Uniting with a null QRect yields the other operand, so the box grows from the
                // first inked pixel and stays null when no alpha exceeds minAlpha.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QColor ColorAt(const QImage& image, int x, int y)
{
    // The stored value is treated as premultiplied and divided back by its alpha.
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

bool FullyTransparent(const QImage& image)
{
    // With minAlpha 0, any pixel with nonzero alpha counts as ink.
    return InkBox(image, 0).isNull();
}

} // namespace SceneTest
