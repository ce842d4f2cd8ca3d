// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/TPictureFileDialog.h"
#include "core/ui/TSharedDialogs.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "core/TfrmPublic.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Writes content to path, creating or truncating the file. The ASSERT_TRUE returns only from this
// helper on failure, so the calling test carries on unless it checks for a fatal failure itself.
void write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Returns the whole file, or an empty array when it cannot be opened. A missing file therefore
// compares unequal to any non-empty expected content.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The target already holds an older file of the same name, one more picture and a text file. The
// copy must overwrite the old bytes, list only the two pictures (a.jpg and the copied one), select
// the copied name, and leave no ".part" file in the target.
TEST(SharedDialogs, PickedFileIsCopiedIntoTheFolderListedAndSelected)
{
    QTemporaryDir source;
    QTemporaryDir target;
    write(source.filePath(QStringLiteral("新奖品.png")), "new");
    write(target.filePath(QStringLiteral("新奖品.png")), "old");
    write(target.filePath(QStringLiteral("a.jpg")), "a");
    write(target.filePath(QStringLiteral("notes.txt")), "n");

    QComboBox combo;
    // The last argument 0 asks for the picture listing, the same kind ListFolderFiles takes for
    // pictures further down; the count of 2 below relies on it.
    ASSERT_TRUE(
        TSharedDialogs::CopyIntoFolder(&combo, source.filePath(QStringLiteral("新奖品.png")), target.path(), 0));
    EXPECT_EQ(read(target.filePath(QStringLiteral("新奖品.png"))), QByteArray("new"));
    EXPECT_EQ(combo.count(), 2); // pictures only
    EXPECT_EQ(combo.currentText(), QStringLiteral("新奖品.png"));
    EXPECT_FALSE(QFile::exists(target.filePath(QStringLiteral("新奖品.png.part"))));
}

// With kind 1 the combo starts with the "[禁用]" entry. One copied sound therefore gives two items,
// with the sound second and selected.
TEST(SharedDialogs, PickedSoundListsAfterTheDisabledChoice)
{
    QTemporaryDir source;
    QTemporaryDir target;
    write(source.filePath(QStringLiteral("鼓声.mp3")), "mp3");
    QComboBox combo;
    ASSERT_TRUE(TSharedDialogs::CopyIntoFolder(&combo, source.filePath(QStringLiteral("鼓声.mp3")), target.path(), 1));
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("[禁用]"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("鼓声.mp3"));
}

// The source path points into a subfolder that does not exist, so the copy fails. The error text
// must be filled in and the x.png already in the target must keep its content.
TEST(SharedDialogs, AFailedCopyKeepsTheOldFile)
{
    QTemporaryDir target;
    write(target.filePath(QStringLiteral("x.png")), "old");
    QComboBox combo;
    QString error;
    EXPECT_FALSE(TSharedDialogs::CopyIntoFolder(&combo, target.filePath(QStringLiteral("missing/x.png")), target.path(),
                                                0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(target.filePath(QStringLiteral("x.png"))), QByteArray("old"));
}

// Four CRLF-separated lines give three rows. Clearing column 0 of the third row makes
// ListViewToText leave that row out, writing each remaining row as caption=text followed by CRLF.
TEST(SharedDialogs, ListViewTextRoundTripDropsRowsWithoutCaption)
{
    QTreeWidget view;
    view.setColumnCount(2);
    TSharedDialogs::ListViewFromText(&view, QStringLiteral("F5=打开背景音乐\r\nCtrl+1=模板一\r\n\r\nnoequals\r\n"));
    ASSERT_EQ(view.topLevelItemCount(), 3);
    EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(view.topLevelItem(1)->text(1), QStringLiteral("模板一"));
    view.topLevelItem(2)->setText(0, QString());
    EXPECT_EQ(TSharedDialogs::ListViewToText(&view), QStringLiteral("F5=打开背景音乐\r\nCtrl+1=模板一\r\n"));
}

// InstallQtTranslations must succeed (its error text is printed otherwise) before Qt's standard
// buttons are created. Yes and No are checked by prefix only, while Ok and Cancel must match
// exactly.
TEST(SharedDialogs, StandardButtonsSpeakChinese)
{
    QString error;
    ASSERT_TRUE(TSharedDialogs::InstallQtTranslations(&error)) << error.toStdString();
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("确定退出抽奖系统？"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

// Only formats that can be read are offered: EMF and WMF showed blank.
TEST(SharedDialogs, PictureFiltersOfferOnlyReadableAndWritableFormats)
{
    // The open filter is a ";;"-separated list that begins with the all-pictures entry and then
    // has one entry per format.
    const QString open = TSharedDialogs::PictureOpenFilter();
    EXPECT_FALSE(open.contains(QStringLiteral("emf"), Qt::CaseInsensitive)) << open.toStdString();
    EXPECT_FALSE(open.contains(QStringLiteral("wmf"), Qt::CaseInsensitive));
    EXPECT_TRUE(open.startsWith(QStringLiteral("所有图片格式 (*.png *.jpg *.jpeg *.bmp *.gif"))) << open.toStdString();
    EXPECT_TRUE(open.contains(QStringLiteral("JPG文件(*.jpg *.jpeg)")));
    const QString save = TSharedDialogs::PictureSaveFilter();
    EXPECT_TRUE(save.contains(QStringLiteral("GIF文件(*.gif)"))) << save.toStdString();
    EXPECT_FALSE(save.contains(QStringLiteral("ico")));
    // Every pattern offered has a reader.
    for (const QString& filter : open.split(QStringLiteral(";;"))) {
        // For an entry like "JPG文件(*.jpg *.jpeg)", the section after the first '(' is "*.jpg
        // *.jpeg)", and chopped(1) drops the closing ')'.
        const QString patterns = filter.section(u'(', 1).chopped(1);
        for (const QString& p : patterns.split(u' ', Qt::SkipEmptyParts)) {
            // mid(2) strips the leading "*.", so "*.jpeg" becomes "jpeg".
            const QByteArray ext = p.mid(2).toLatin1();
            // jpg and tif are looked up under the names jpeg and tiff; every other extension is
            // looked up as it is.
            EXPECT_TRUE(QImageReader::supportedImageFormats().contains(ext == "jpg"       ? QByteArray("jpeg")
                                                                           : ext == "tif" ? QByteArray("tiff")
                                                                                          : ext))
                << p.toStdString();
        }
    }
}

// The folder listing of pictures leaves out what cannot be shown.
TEST(SharedDialogs, PictureFolderListingLeavesOutUnreadableFormats)
{
    // Five files are written, in mixed case. Only a.png and d.gif may come back, so emf and WMF
    // are excluded whatever their case, and the text file is not a picture.
    QTemporaryDir dir;
    for (const char* name : {"a.png", "b.emf", "c.WMF", "d.gif", "e.txt"}) {
        write(dir.filePath(QString::fromLatin1(name)), "x");
    }
    // Kind 0 selects the picture listing. Its order is not relied on, hence the sort.
    QStringList names = TfrmPublic::ListFolderFiles(dir.path(), 0);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.png"), QStringLiteral("d.gif")}));
}

// The picture chooser previews the selected picture with its size beside
// the file list; other files say why there is nothing to see.
TEST(SharedDialogs, PictureDialogPreviewsTheSelectedPicture)
{
    QTemporaryDir dir;
    // The 2:1 size shows up again in the scaled preview and in the size text checked below.
    QImage image(640, 320, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = dir.filePath(QStringLiteral("背景.png"));
    ASSERT_TRUE(image.save(picture));
    // A .jpg whose bytes are not an image, used for the unreadable-picture text.
    write(dir.filePath(QStringLiteral("坏图.jpg")), "not a picture");

    TPictureFileDialog dialog(TPictureFileDialog::pmOpen, QStringLiteral("选择图片"), dir.path());
    // The widget-based dialog is required, which is what lets the test reach the preview labels
    // and their position inside it.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    // Before any selection, the picture label shows the no-picture text rather than a pixmap.
    EXPECT_EQ(dialog.previewPicture()->text(), QStringLiteral("(无图片)"));
    dialog.show();
    // Selecting in the list (the model fills in the background) previews.
    dialog.selectFile(picture);
    // Waits up to 200 rounds of 10 ms (about 2 s) for a pixmap. It selects the file again every 20
    // rounds, because a selection made before the file model has loaded the folder may not take.
    for (int i = 0; i < 200 && dialog.previewPicture()->pixmap().isNull(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
        if (i % 20 == 19) {
            dialog.selectFile(picture);
        }
    }
    const QPixmap shown = dialog.previewPicture()->pixmap();
    ASSERT_FALSE(shown.isNull());
    // 640 by 320 scaled to at most 240 wide keeps its 2:1 ratio, for example 240 by 120.
    EXPECT_LE(shown.width(), 240);
    EXPECT_EQ(shown.width(), 2 * shown.height());
    // The centre pixel of the scaled preview is still the fill colour.
    EXPECT_EQ(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    EXPECT_TRUE(dialog.previewText()->text().contains(QStringLiteral("(图片宽度：640  高度：320)")))
        << dialog.previewText()->text().toStdString();
    EXPECT_TRUE(dialog.previewText()->text().contains(QStringLiteral("背景.png")));
    // The pane sits right of the file list, inside the dialog.
    EXPECT_GT(dialog.previewPicture()->mapTo(&dialog, QPoint(0, 0)).x(), dialog.width() / 2);

    // showPreview can be called directly. An unreadable picture and a folder each leave the label
    // with a different text and no image.
    dialog.showPreview(dir.filePath(QStringLiteral("坏图.jpg")));
    EXPECT_EQ(dialog.previewPicture()->text(), QStringLiteral("(图片文件无法读取)"));
    dialog.showPreview(dir.path());
    EXPECT_EQ(dialog.previewPicture()->text(), QStringLiteral("(无图片)"));

    // The mode decides the file mode: pmOpenMany accepts several existing files, and pmSave
    // switches the dialog to saving.
    TPictureFileDialog many(TPictureFileDialog::pmOpenMany, QStringLiteral("导入抽奖图片文件"), dir.path());
    EXPECT_EQ(many.fileMode(), QFileDialog::ExistingFiles);
    TPictureFileDialog save(TPictureFileDialog::pmSave, QStringLiteral("图片另存为"), dir.path());
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
}

// The shared pickers run that dialog: choosing a file in it copies the file.
TEST(SharedDialogs, PickPictureIntoUsesThePreviewDialog)
{
    QTemporaryDir source;
    QTemporaryDir target;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = source.filePath(QStringLiteral("奖品.png"));
    ASSERT_TRUE(image.save(file));
    QString seen;
    // Polls until the dialog is up (slow on a loaded machine); any other
    // modal window is closed, and after 10 s the wait gives up and closes
    // what is open, so the test fails instead of hanging.
    QTimer poll;
    // Counts timer ticks without a visible dialog. At one tick per 20 ms, 500 ticks is the 10 s
    // limit.
    int tries = 0;
    // PickPictureInto does not return until its dialog closes, so this handler plays the user's
    // part from inside that dialog's event loop.
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        // Looked for among the visible windows: an earlier test's dialog may
        // still be the active modal one for a moment.
        TPictureFileDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<TPictureFileDialog*>(window);
            if (candidate && candidate->isVisible()) {
                dialog = candidate;
                break;
            }
        }
        if (!dialog) {
            if (++tries > 500) {
                poll.stop();
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->close();
                }
            }
            return;
        }
        // Stopped first so the handler does not act again on the same dialog after accepting it.
        poll.stop();
        // The object name records which dialog class was shown; the test expects
        // "TPictureFileDialog".
        seen = dialog->objectName();
        dialog->selectFile(file);
        // Accepting with the file selected lets PickPictureInto copy it into target and select it
        // in the combo.
        static_cast<QDialog*>(dialog)->accept();
    });
    poll.start(20);
    QComboBox combo;
    EXPECT_TRUE(TSharedDialogs::PickPictureInto(&combo, target.path()));
    EXPECT_EQ(seen, QStringLiteral("TPictureFileDialog"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("奖品.png"));
}

// Qt 6 asks for "Folder" under a context Debian's Chinese texts lack; the
// file dialogs still say "文件夹".
TEST(SharedDialogs, FileDialogTypeNamesSpeakChinese)
{
    // The folder type name must read "文件夹" once the translations are installed.
    ASSERT_TRUE(TSharedDialogs::InstallQtTranslations());
    QTemporaryDir dir;
    QFileIconProvider icons;
    EXPECT_EQ(icons.type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
}
