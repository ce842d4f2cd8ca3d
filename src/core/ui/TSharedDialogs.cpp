// SPDX-License-Identifier: GPL-3.0-or-later
#include "TSharedDialogs.h"

#include "core/TfrmPublic.h"
#include "core/export/ExportTableToFile.h"
#include "core/export/TExportTable.h"
#include "core/ui/TPictureFileDialog.h"
#include "core/ui/TWaitCursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Qt 6 asks for the file dialog's type names ("Folder", "Drive") under a
// context that Debian's qtbase_zh_CN does not have yet; the same texts are
// there under the context Qt 5 used.
class TRenamedContextTranslator : public QTranslator
{
public:
    // Wraps the loaded qtbase translator and answers only for the file icon provider's context,
    // looking up the same source text under contexts the base does have. The base is not owned
    // here; both translators are children of the application in InstallQtTranslations.
    TRenamedContextTranslator(const QTranslator* base, QObject* parent)
        : QTranslator(parent)
        , m_base(base)
    {
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        // Any other context gets an empty result, so Qt goes on to the translators installed
        // before this one and the base answers as usual.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) {
            return {};
        }
        // Tries each older context, first with the caller's disambiguation and then without one,
        // and returns the first non-empty text. For example, "Folder" asked under
        // QAbstractFileIconProvider is looked up under QFileSystemModel first, then under
        // QFileDialog.
        for (const char* old : {"QFileSystemModel", "QFileDialog"}) {
            for (const char* comment : {disambiguation, static_cast<const char*>(nullptr)}) {
                const QString text = m_base->translate(old, sourceText, comment, n);
                if (!text.isEmpty()) {
                    return text;
                }
            }
        }
        return {};
    }

    // It loads no file of its own, so it reports itself as holding texts rather than as empty.
    bool isEmpty() const override { return false; }

private:
    const QTranslator* m_base;
};

// Qt writes sizes "3.29 KiB" even in Chinese; the file lists say "3.3 KB".
class TFileSizeProxy : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Column 1 of QFileSystemModel is the size column, and only its display text for files is
    // rewritten. Folders, other columns and other roles pass through unchanged. The index is
    // mapped back because the file model answers only for its own indexes.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == 1 && role == Qt::DisplayRole) {
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                if (!files->isDir(source)) {
                    return TSharedDialogs::FileSizeText(files->size(source));
                }
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

namespace TSharedDialogs {

// Steps are at 1024: below 1024 bytes it shows the plain count, then one decimal for KB and MB and
// two for GB, in Chinese locale formatting. For example, 16589 bytes gives 16589/1024 = 16.2 KB,
// 1023 gives "1023 字节", and 1048575 stays in KB and rounds to 1024.0.
QString FileSizeText(qint64 bytes)
{
    const QLocale zh(QLocale::Chinese, QLocale::China);
    if (bytes < 1024) {
        return QStringLiteral("%1 字节").arg(bytes);
    }
    if (bytes < 1024 * 1024) {
        return zh.toString(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    }
    if (bytes < qint64(1024) * 1024 * 1024) {
        return zh.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    }
    return zh.toString(double(bytes) / (1024.0 * 1024.0 * 1024.0), 'f', 2) + QStringLiteral(" GB");
}

void PrepareFileDialog(QFileDialog* dialog)
{
    // Qt's widget dialog must be chosen first, because the proxy model and the "treeView" child
    // looked up below exist only in it.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setProxyModel(new TFileSizeProxy(dialog));
    // The detail columns take what their texts need, the name the rest.
    if (auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < header->count(); ++c) {
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    QSize size(900, 540);
    // The default 900×540 is capped at nine tenths of the available screen area, using the
    // parent's screen when there is a parent. For example, an available 1000×500 gives 900×450, so
    // the dialog opens at 900×450.
    if (const QScreen* screen = dialog->parentWidget() ? dialog->parentWidget()->screen() : dialog->screen()) {
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    dialog->resize(size);
}

// One title string serves every box and is built on first use.
static const QString& title()
{
    static const QString t = QStringLiteral("提示");
    return t;
}

// Shared by the three message helpers; exec returns the standard button that closed the box.
static int runBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton defaultButton, QWidget* parent)
{
    QMessageBox box(icon, title(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec();
}

// The Qt translations folder is tried before the program's own folder. The first folder holding
// the file wins and the other is not tried. Each translator that fails to load is deleted at once,
// so only the installed one stays a child of the application.
bool InstallQtTranslations(QString* error)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (error) {
            *error = QStringLiteral("no application");
        }
        return false;
    }
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(app);
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
            QCoreApplication::installTranslator(translator);
            // Installed after the base so that Qt asks it first; it passes every context except
            // the icon provider's on to the base.
            QCoreApplication::installTranslator(new TRenamedContextTranslator(translator, app));
            return true;
        }
        delete translator;
    }
    if (error) {
        *error = QStringLiteral("qtbase_zh_CN.qm not found in ") + folders.join(QStringLiteral(", "));
    }
    return false;
}

void ShowMsg(const QString& text, QMessageBox::Icon icon, QWidget* parent)
{
    runBox(icon, text, QMessageBox::Ok, QMessageBox::Ok, parent);
}

bool ConfirmMsg(const QString& text, QMessageBox::Icon icon, QWidget* parent)
{
    // Only Yes gives true; No or closing the box gives false.
    return runBox(icon, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, parent) == QMessageBox::Yes;
}

TAskResult AskMsg(const QString& text, QWidget* parent)
{
    switch (runBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Yes, parent)) {
    case QMessageBox::Yes:
        return TAskResult::Yes;
    case QMessageBox::No:
        return TAskResult::No;
    // Cancel and any other result count as Cancel.
    default:
        return TAskResult::Cancel;
    }
}

bool InputText(const QString& caption, const QString& prompt, QString& text, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TfrmInputDialog"));
    dialog.setWindowTitle(caption.isEmpty() ? QStringLiteral("输入内容") : caption);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    auto* edit = new QLineEdit(text, &dialog);
    edit->setObjectName(QStringLiteral("edText"));
    // The given text starts selected, so typing replaces it.
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A name of blanks would show as an empty row: OK waits for a real text.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    const auto follow = [ok](const QString& t) { ok->setEnabled(!t.trimmed().isEmpty()); };
    // Run once before showing, so a blank starting text opens with OK disabled; afterwards it
    // follows every edit. The accepted text is returned untrimmed.
    follow(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, follow);
    // On Cancel or close, the caller's text is left as it was.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    text = edit->text();
    return true;
}

bool BrowseFolder(const QString& caption, QString& folder, QWidget* parent)
{
    // Starts in the given folder. An empty result means the user cancelled, and the folder is kept
    // unchanged.
    const QString chosen = QFileDialog::getExistingDirectory(parent, caption, folder);
    if (chosen.isEmpty()) {
        return false;
    }
    folder = chosen;
    return true;
}

void SelectComboItem(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly);
    // When nothing matches exactly, the first entry is selected; an empty combo box gets index -1,
    // meaning no selection.
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

QStringList FontSizeItems()
{
    QStringList sizes;
    // Produces 197 entries, 4 to 200 inclusive, as text.
    for (int i = 4; i <= 200; ++i) {
        sizes << QString::number(i);
    }
    return sizes;
}

bool ExportQueryToFile(const TExportTable& table, QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("导出数据"));
    PrepareFileDialog(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Excel文件(*.xls)"), QStringLiteral("Excel 2007文件(*.xlsx)"),
                           QStringLiteral("文本文件(*.txt)")});
    // Matches the first filter. The handler below keeps it in step with the filter the user picks,
    // so a name typed without an extension gets that filter's extension.
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // Asks before an existing file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // Takes the text after "*." without the closing parenthesis: "Excel 2007文件(*.xlsx)" gives
        // "xlsx".
        const qsizetype star = filter.indexOf(QStringLiteral("*."));
        if (star >= 0) {
            dialog.setDefaultSuffix(filter.mid(star + 2).chopped(1));
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QString fileName = dialog.selectedFiles().constFirst();
    QString error;
    TWaitCursor wait;
    const bool ok = ExportTableToFile(table, fileName, &error);
    // The normal cursor comes back before either message box appears; later release calls and the
    // destructor then do nothing.
    wait.release();
    if (!ok) {
        ShowMsg(QStringLiteral("数据导出失败：%1").arg(error), QMessageBox::Warning, parent);
        return false;
    }
    ShowMsg(QStringLiteral("数据导出成功！"), QMessageBox::Information, parent);
    return true;
}

bool CopyIntoFolder(QComboBox* combo, const QString& sourceFile, const QString& folder, int kind, QString* error)
{
    const QString name = QFileInfo(sourceFile).fileName();
    const QString target = QDir(folder).filePath(name);
    // Picking a file that is already in the folder skips the copy but still refreshes the list.
    if (QFileInfo(sourceFile).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        // Copy beside the target first, so a failed copy leaves the old file.
        const QString partial = target + QStringLiteral(".part");
        // A leftover partial file from an earlier attempt would make QFile::copy fail, since it
        // does not overwrite.
        QFile::remove(partial);
        if (!QFile::copy(sourceFile, partial)) {
            if (error) {
                *error = QStringLiteral("无法复制文件：%1").arg(sourceFile);
            }
            return false;
        }
        // QFile::rename does not replace an existing file, so the old one is removed just before
        // the finished copy takes its name.
        QFile::remove(target);
        if (!QFile::rename(partial, target)) {
            QFile::remove(partial);
            if (error) {
                *error = QStringLiteral("无法保存文件：%1").arg(target);
            }
            return false;
        }
    }
    // The list is rebuilt from the folder so that the new file appears in it. Kind 1 lists sounds;
    // any other kind is passed on to the folder listing.
    combo->clear();
    combo->addItems(kind == 1 ? TfrmPublic::ListSoundChoices(folder) : TfrmPublic::ListFolderFiles(folder, kind));
    SelectComboItem(combo, name);
    // An editable combo box also shows the name in its edit text, even when no entry matched it.
    if (combo->isEditable()) {
        combo->setEditText(name);
    }
    return true;
}

static bool pickInto(QComboBox* combo, const QString& folder, int kind, QWidget* parent)
{
    // Sounds use a plain file dialog with the sound filter and no start folder, while pictures use
    // the preview dialog. An empty name means the user cancelled.
    const QString file = kind == 1 ? QFileDialog::getOpenFileName(parent, QString(), QString(), SoundFilter())
                                   : OpenPictureFile(QStringLiteral("选择图片"), QString(), parent);
    if (file.isEmpty()) {
        return false;
    }
    QString error;
    if (!CopyIntoFolder(combo, file, folder, kind, &error)) {
        ShowMsg(error, QMessageBox::Warning, parent);
        return false;
    }
    return true;
}

bool PickPictureInto(QComboBox* combo, const QString& folder, QWidget* parent)
{
    return pickInto(combo, folder, 0, parent);
}

bool PickSoundInto(QComboBox* combo, const QString& folder, QWidget* parent)
{
    return pickInto(combo, folder, 1, parent);
}

void ListViewFromText(QTreeWidget* view, const QString& text)
{
    view->clear();
    // Lines are split at LF with any trailing CR dropped, so both CRLF and LF texts load. Empty
    // lines make no row, but a line of blanks does.
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        // Only the first '=' splits, so "a=b=c" gives caption "a" and value "b=c". A line without
        // '=' becomes a caption with an empty value.
        const qsizetype eq = line.indexOf(u'=');
        auto* item = new QTreeWidgetItem(view);
        item->setText(0, eq < 0 ? line : line.left(eq));
        item->setText(1, eq < 0 ? QString() : line.mid(eq + 1));
    }
}

QString ListViewToText(const QTreeWidget* view)
{
    QStringList lines;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view->topLevelItem(i);
        if (!item->text(0).isEmpty()) {
            lines << item->text(0) + u'=' + item->text(1);
        }
    }
    // Every line, the last included, ends in CRLF. A list with no captioned rows gives an empty
    // text rather than a lone CRLF. A row read from a line without '=' is written back as
    // "caption=".
    return lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void ShowBalloonTip(QLineEdit* edit, const QString& title, const QString& text)
{
    const QString tip = title.isEmpty() ? text : title + u'\n' + text;
    // The tip appears at the middle of the edit box's lower edge, with the title on its own line
    // above the text.
    QToolTip::showText(edit->mapToGlobal(QPoint(edit->width() / 2, edit->height())), tip, edit);
}

void FlatPanel(QFrame* panel)
{
    panel->setFrameShape(QFrame::NoFrame);
    panel->setLineWidth(0);
    // With no frame, the panel paints its palette background itself.
    panel->setAutoFillBackground(true);
}

QString PictureOpenFilter()
{
    // Both filters come from the picture dialog, so every caller offers the same formats as that
    // dialog.
    return TPictureFileDialog::openFilter();
}

QString PictureSaveFilter()
{
    return TPictureFileDialog::saveFilter();
}

QString OpenPictureFile(const QString& caption, const QString& folder, QWidget* parent)
{
    TPictureFileDialog dialog(TPictureFileDialog::pmOpen, caption, folder, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // value(0) yields an empty name when nothing was selected.
    return dialog.selectedFiles().value(0);
}

QStringList OpenPictureFiles(const QString& caption, const QString& folder, QWidget* parent)
{
    TPictureFileDialog dialog(TPictureFileDialog::pmOpenMany, caption, folder, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

QString SavePictureFile(const QString& caption, const QString& proposed, const QString& defaultSuffix, QWidget* parent)
{
    // Opens in the folder of the proposed file.
    TPictureFileDialog dialog(TPictureFileDialog::pmSave, caption, QFileInfo(proposed).absolutePath(), parent);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // The filter of the proposed extension comes first in view.
    const QString pattern = QStringLiteral("*.") + defaultSuffix.toLower();
    for (const QString& filter : dialog.nameFilters()) {
        if (filter.contains(pattern + u')') || filter.contains(pattern + u' ')) {
            dialog.selectNameFilter(filter);
            break;
        }
    }
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles().value(0);
}

QString SoundFilter()
{
    // A single filter line, so the sound dialog offers no other choice.
    return QStringLiteral("音频文件(*.mp3 *.wav *.ogg *.mod)");
}

} // namespace TSharedDialogs
