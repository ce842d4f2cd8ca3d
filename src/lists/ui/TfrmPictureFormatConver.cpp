// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TfrmPictureFormatConver.h"

#include "core/ui/TDialogParts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by the button id given to each radio button, so this order must match the captions: id 0
// is ".bmp" and id 4 is ".tif".
const char* const kExtensions[] = {".bmp", ".jpg", ".png", ".gif", ".tif"};

} // namespace

TfrmPictureFormatConver::TfrmPictureFormatConver(QWidget* parent)
    : QDialog(parent)
    , m_formats(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("转换图片格式"));
    setObjectName(QStringLiteral("TfrmPictureFormatConver"));
    auto* group = new QGroupBox(QStringLiteral("将图片格式转换为："), this);
    auto* groupLayout = new QVBoxLayout(group);
    const QString captions[] = {QStringLiteral("BMP格式"), QStringLiteral("JPG格式"), QStringLiteral("PNG格式"),
                                QStringLiteral("GIF格式"), QStringLiteral("TIF格式")};
    // The bound 5 is the length of both arrays and is repeated in extension() and setExtension();
    // adding a format means changing all of them.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(captions[i], group);
        m_formats->addButton(b, i);
        groupLayout->addWidget(b);
    }
    // BMP is checked from the start, so checkedId() normally has a valid id to return.
    m_formats->button(0)->setChecked(true);
    // TIFF needs Qt's image format plugin; without it the choice says why
    // it is off. GIF is written by the program itself.
    if (!QImageWriter::supportedImageFormats().contains("tiff")) {
        // Only the button is disabled and explained; the list of extensions and the ids are
        // unchanged.
        m_formats->button(4)->setEnabled(false);
        m_formats->button(4)->setToolTip(QStringLiteral("系统缺少TIFF图片组件，无法保存为TIF格式"));
    }
    auto* hint = new QLabel(QStringLiteral("提示：将图片转换为“BMP格式”可以提高图片滚动速度"), this);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(hint);
    layout->addWidget(TDialogParts::MakeOkCancelBox(this).box);
}

// Any id outside 0..4, including -1 when no button is checked, falls back to index 0, so the
// result is ".bmp".
QString TfrmPictureFormatConver::extension() const
{
    const int id = m_formats->checkedId();
    return QString::fromLatin1(kExtensions[id >= 0 && id < 5 ? id : 0]);
}

// Exact, case-sensitive comparison: ".JPG" or an unlisted extension leaves the current choice as
// it was.
void TfrmPictureFormatConver::setExtension(const QString& extension)
{
    for (int i = 0; i < 5; ++i) {
        if (extension == QLatin1String(kExtensions[i])) {
            m_formats->button(i)->setChecked(true);
        }
    }
}
