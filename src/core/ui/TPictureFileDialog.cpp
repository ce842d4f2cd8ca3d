// SPDX-License-Identifier: GPL-3.0-or-later
#include "TPictureFileDialog.h"

#include "core/ui/TSharedDialogs.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 240;

struct TPictureFormat
{
    const char* caption;
    QStringList patterns;
    QByteArray format; // the reader or writer that handles it
};

// In the order of the shared dialogs; EMF and WMF have no reader here, so
// they are never offered.
const QList<TPictureFormat>& formats()
{
    // Built once, on the first call. The captions are UTF-8 literals converted each time a filter
    // is made.
    static const QList<TPictureFormat> list = {
        {"PNG文件", {QStringLiteral("*.png")}, "png"},
        {"JPG文件", {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, "jpeg"},
        {"BMP文件", {QStringLiteral("*.bmp")}, "bmp"},
        {"GIF文件", {QStringLiteral("*.gif")}, "gif"},
        {"TIF文件", {QStringLiteral("*.tif"), QStringLiteral("*.tiff")}, "tiff"},
        {"Icon文件", {QStringLiteral("*.ico")}, "ico"},
    };
    return list;
}

QString sizeText(qint64 bytes)
{
    return TSharedDialogs::FileSizeText(bytes);
}

} // namespace

QString TPictureFileDialog::openFilter()
{
    // Only formats whose reader this Qt build has are offered.
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList all;
    QStringList each;
    for (const TPictureFormat& f : formats()) {
        if (!readable.contains(f.format)) {
            continue;
        }
        all << f.patterns;
        each << QString::fromUtf8(f.caption) + u'(' + f.patterns.join(u' ') + u')';
    }
    // With every reader present this gives "所有图片格式 (*.png *.jpg *.jpeg
    // …);;PNG文件(*.png);;JPG文件(*.jpg *.jpeg);;…", with the combined entry listed first.
    return QStringLiteral("所有图片格式 (") + all.join(u' ') + QStringLiteral(");;") + each.join(QStringLiteral(";;"));
}

QString TPictureFileDialog::saveFilter()
{
    // GIF is written through giflib, the others by Qt's writers.
    QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    // "gif" is added by hand, so GIF is offered even when Qt has no GIF writer.
    writable << "gif";
    QStringList each;
    for (const TPictureFormat& f : formats()) {
        // Icons are never offered for saving. There is no combined entry either, because a save
        // needs a single format.
        if (f.format != "ico" && writable.contains(f.format)) {
            each << QString::fromUtf8(f.caption) + u'(' + f.patterns.join(u' ') + u')';
        }
    }
    return each.join(QStringLiteral(";;"));
}

// The filter is chosen in the initializer list because the base constructor takes it.
TPictureFileDialog::TPictureFileDialog(TMode mode, const QString& caption, const QString& folder, QWidget* parent)
    : QFileDialog(parent, caption, folder, mode == pmSave ? saveFilter() : openFilter())
    , m_picture(new QLabel(this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("TPictureFileDialog"));
    TSharedDialogs::PrepareFileDialog(this);
    // pmSave accepts a name that does not exist yet, pmOpenMany several existing files, and any
    // other mode one existing file.
    setAcceptMode(mode == pmSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(mode == pmSave           ? QFileDialog::AnyFile
                    : mode == pmOpenMany ? QFileDialog::ExistingFiles
                                         : QFileDialog::ExistingFile);

    m_picture->setObjectName(QStringLiteral("lblPreview"));
    m_picture->setFixedSize(kPreviewSide, kPreviewSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setStyleSheet(QStringLiteral("QLabel#lblPreview { background: white; }"));
    m_text->setObjectName(QStringLiteral("lblPreviewText"));
    m_text->setFixedWidth(kPreviewSide);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* pane = new QWidget(this);
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(6, 0, 0, 0);
    paneLayout->addWidget(new QLabel(QStringLiteral("预览："), pane));
    paneLayout->addWidget(m_picture);
    paneLayout->addWidget(m_text);
    paneLayout->addStretch(1);
    // Qt's own dialog lays its parts out on a grid: the preview takes a
    // column of its own on the right.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // The pane spans all existing rows in a new last column. When the layout is not a grid,
        // the pane is not placed in it.
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    connect(this, &QFileDialog::currentChanged, this, &TPictureFileDialog::showPreview);
    // A file chosen by name (selectFile, the proposed name of a save) is
    // selected without becoming current: follow the selection too.
    QSet<QItemSelectionModel*> followed;
    // Several views can share one selection model. The set connects each model once, so a single
    // change does not run showPreview twice.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        QItemSelectionModel* selection = view->selectionModel();
        if (selection && !followed.contains(selection)) {
            followed.insert(selection);
            connect(selection, &QItemSelectionModel::selectionChanged, this, [this]() {
                const QStringList files = selectedFiles();
                // A folder or an empty selection leaves the preview as it is.
                if (!files.isEmpty() && QFileInfo(files.first()).isFile()) {
                    showPreview(files.first());
                }
            });
        }
    }
    // The dialog opens on the "(无图片)" placeholder.
    showPreview(QString());
    // Widens by the preview column, up to 95% of the available width of the parent's screen, or of
    // the dialog's own screen when there is no parent.
    int wide = width() + kPreviewSide;
    if (const QScreen* screen = parent ? parent->screen() : this->screen()) {
        wide = std::min(wide, screen->availableGeometry().width() * 95 / 100);
    }
    resize(wide, height());
}

void TPictureFileDialog::showPreview(const QString& file)
{
    // Cleared first so that a picture from the previous file never stays behind a text.
    m_picture->clear();
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        m_picture->setText(QStringLiteral("(无图片)"));
        m_text->clear();
        return;
    }
    QImageReader reader(file);
    reader.setAutoTransform(true);
    // The size comes from the file without a full decode. It is invalid when the reader cannot
    // tell it in advance.
    const QSize size = reader.size();
    // For example, a 4000 x 3000 photo is decoded as 236 x 177, 4 pixels smaller than the label.
    if (size.isValid() && (size.width() > kPreviewSide || size.height() > kPreviewSide)) {
        // Large photos are decoded at preview size only.
        reader.setScaledSize(size.scaled(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        m_picture->setText(QStringLiteral("(图片文件无法读取)"));
        // An unreadable file still shows its name and size.
        m_text->setText(info.fileName() + u'\n' + sizeText(info.size()));
        return;
    }
    // An image that fits stays at its own size. A larger one, for instance one whose size was
    // unknown before decoding, is scaled down smoothly.
    const QImage shown = image.width() > kPreviewSide - 4 || image.height() > kPreviewSide - 4
        ? image.scaled(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    m_picture->setPixmap(QPixmap::fromImage(shown));
    // Uses the size reported before decoding, because the decoded image may be the scaled-down
    // one. The decoded size is shown only when no size was known in advance.
    const QSize full = size.isValid() ? size : image.size();
    m_text->setText(info.fileName() + u'\n'
                    + QStringLiteral("(图片宽度：%1  高度：%2)").arg(full.width()).arg(full.height()) + u'\n'
                    + QStringLiteral("文件大小：") + sizeText(info.size()));
}
