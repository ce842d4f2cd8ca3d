// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/TDialogParts.h"
#include "core/ui/TThumbnailDelegate.h"
#include "core/ui/TWaitCursor.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Both forms of the pair carry the captions and accelerators every dialog
// had, close the dialog the right way, and run a dialog's own accept().
TEST(DialogParts, OkAndCancelCloseTheDialogWithTheirCaptions)
{
    class TCountingDialog : public QDialog
    {
    public:
        void accept() override
        {
            ++accepted;
            QDialog::accept();
        }
        int accepted = 0;
    };
    struct TCase
    {
        const char* name;
        bool inBox;
        bool clickOk;
        int result;
    };
    const TCase cases[] = {
        {"loose OK", false, true, QDialog::Accepted},
        {"loose Cancel", false, false, QDialog::Rejected},
        {"box OK", true, true, QDialog::Accepted},
        {"box Cancel", true, false, QDialog::Rejected},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCountingDialog dialog;
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
        if (c.inBox) {
            const TDialogParts::TOkCancelBox b = TDialogParts::MakeOkCancelBox(&dialog);
            ASSERT_EQ(b.box->parent(), &dialog);
            ok = b.ok;
            cancel = b.cancel;
        } else {
            const TDialogParts::TOkCancel b =
                TDialogParts::MakeOkCancel(&dialog, QStringLiteral("btOK"), QStringLiteral("btCancel"), 90);
            EXPECT_EQ(b.ok->objectName(), QStringLiteral("btOK"));
            EXPECT_EQ(b.cancel->objectName(), QStringLiteral("btCancel"));
            EXPECT_EQ(b.ok->minimumWidth(), 90);
            ok = b.ok;
            cancel = b.cancel;
        }
        EXPECT_EQ(ok->text(), QStringLiteral("确定(&O)"));
        EXPECT_EQ(cancel->text(), QStringLiteral("取消(&C)"));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());
        dialog.setResult(-1);
        (c.clickOk ? ok : cancel)->click();
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.accepted, c.clickOk ? 1 : 0);
    }
}

TEST(DialogParts, MakeButtonKeepsTheStyleWidthUnlessGivenOne)
{
    QWidget parent;
    QPushButton* plain = TDialogParts::MakeButton(QStringLiteral("删除(&D)"), QStringLiteral("btDelete"), &parent);
    QPushButton* wide = TDialogParts::MakeButton(QStringLiteral("清空(&L)"), QStringLiteral("btClear"), &parent, 88);
    EXPECT_EQ(plain->parent(), &parent);
    EXPECT_EQ(plain->text(), QStringLiteral("删除(&D)"));
    EXPECT_EQ(plain->objectName(), QStringLiteral("btDelete"));
    EXPECT_EQ(plain->minimumWidth(), 0);
    EXPECT_EQ(wide->minimumWidth(), 88);
}

// The cursor comes back on every way out, also after an early release and a
// pause for a question.
TEST(WaitCursor, RestoresTheCursorOnceOnEveryPath)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const TWaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const TWaitCursorPause pause;
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TWaitCursor wait;
        wait.release();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        wait.release();
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // An outer override (another command's) is left as it was.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    {
        const TWaitCursor wait;
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QGuiApplication::restoreOverrideCursor();
}

namespace {

// One row's picture cell painted into a 40x30 image.
QImage paintCell(TThumbnailDelegate& delegate, QStandardItemModel& model, int row, int column)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    delegate.paint(&painter, option, model.index(row, column));
    return image;
}

void savePicture(const QString& path, QColor colour)
{
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path));
}

} // namespace

// The picture column shows the file named in the file column, "Error.png"
// for a file that is gone and a red cross when nothing can be read; other
// columns and rows without a file paint as plain cells.
TEST(ThumbnailDelegate, PaintsThePictureTheErrorPictureOrACross)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("张三.png"));
    const QString errorPicture = dir.filePath(QStringLiteral("Error.png"));
    savePicture(picture, QColor(0, 160, 0));
    savePicture(errorPicture, QColor(0, 0, 200));

    enum TColumn { colText, colPicture, colFile };
    QStandardItemModel model(4, 3);
    const QString files[] = {picture, dir.filePath(QStringLiteral("gone.png")), QString(), QString()};
    for (int row = 0; row < 4; ++row) {
        model.setData(model.index(row, colFile), files[row], Qt::EditRole);
    }

    struct TCase
    {
        const char* name;
        QString errorPicture;
        int row;
        int column;
        QColor middle; // the colour in the middle of the cell
    };
    const TCase cases[] = {
        {"picture", errorPicture, 0, colPicture, QColor(0, 160, 0)},
        {"file gone", errorPicture, 1, colPicture, QColor(0, 0, 200)},
        {"no file", errorPicture, 2, colPicture, QColor(Qt::black)},
        {"other column", errorPicture, 0, colText, QColor(Qt::black)},
        {"nothing readable", dir.filePath(QStringLiteral("no-error.png")), 1, colPicture, QColor(Qt::red)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TThumbnailDelegate delegate(colPicture, colFile, c.errorPicture, nullptr);
        const QImage cell = paintCell(delegate, model, c.row, c.column);
        // The cross runs corner to corner of the cell less a small margin,
        // so its middle is on both lines.
        const QColor got = cell.pixelColor(cell.width() / 2 - 1, cell.height() / 2 - 1);
        EXPECT_EQ(got.rgb(), c.middle.rgb()) << got.name().toStdString();
        if (QColor(c.middle) == QColor(Qt::red)) {
            EXPECT_EQ(cell.pixelColor(1, 1).rgb(), QColor(Qt::white).rgb()) << "the cell is white under the cross";
        }
    }
}
