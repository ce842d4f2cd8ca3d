// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

class QComboBox;
class QFileDialog;
class QFrame;
class QLineEdit;
class QTreeWidget;
struct TExportTable;
class QWidget;

// The message boxes and small pickers every window shares. All message boxes
// carry the title "提示" and stay on top of the full-screen draw window.
namespace TSharedDialogs {

enum class TAskResult { Yes, No, Cancel };

// Loads Qt's own Chinese texts (qtbase_zh_CN from the Qt translations folder,
// else from "translations" beside the program) into the application, so
// standard buttons and dialogs read "是", "否", "确定", "取消". False with the
// folders searched when no translation was found.
bool InstallQtTranslations(QString* error = nullptr);

void ShowMsg(const QString& text, QMessageBox::Icon icon = QMessageBox::Warning, QWidget* parent = nullptr);
bool ConfirmMsg(const QString& text, QMessageBox::Icon icon = QMessageBox::Question, QWidget* parent = nullptr);
TAskResult AskMsg(const QString& text, QWidget* parent = nullptr);

// The "输入内容" dialog: caption, prompt and the text to edit; true and the
// edited text on OK. OK is enabled only while the text holds more than
// blanks, so a returned text is never blank.
bool InputText(const QString& caption, const QString& prompt, QString& text, QWidget* parent = nullptr);

// The folder browser; true and the chosen folder when one was chosen.
bool BrowseFolder(const QString& title, QString& folder, QWidget* parent = nullptr);

// Selects the entry equal to the text, else the first entry.
void SelectComboItem(QComboBox* combo, const QString& text);
// The font sizes "4" to "200".
QStringList FontSizeItems();

// "导出数据": asks for a file (.xls, .xlsx or .txt), writes the table there
// behind the wait cursor and tells the user how it went. False when the user
// cancelled or the export failed.
bool ExportQueryToFile(const TExportTable& table, QWidget* parent = nullptr);

// Lets the user pick a picture (or a sound) file, copies it into the folder
// under its own name (replacing a file of that name), refills the combo box
// with the folder's pictures (sounds, after "[禁用]") and selects it. False
// when the user cancelled or the copy failed (the user is told).
bool PickPictureInto(QComboBox* combo, const QString& folder, QWidget* parent = nullptr);
bool PickSoundInto(QComboBox* combo, const QString& folder, QWidget* parent = nullptr);
// The part after the file dialog: kind 0 pictures, 1 sounds.
bool CopyIntoFolder(QComboBox* combo, const QString& sourceFile, const QString& folder, int kind,
                    QString* error = nullptr);

// A name=value text as rows of a two-column list (caption, first sub-item),
// and back: rows with an empty caption are left out.
void ListViewFromText(QTreeWidget* view, const QString& text);
QString ListViewToText(const QTreeWidget* view);

// A tip bubble at an edit box, for input the box refuses.
void ShowBalloonTip(QLineEdit* edit, const QString& title, const QString& text);
// A panel without bevels or border.
void FlatPanel(QFrame* panel);

// Qt's own file dialog as every window of the program shows it: sized to
// show its columns whole, sizes written "3.3 KB" as the program writes them.
void PrepareFileDialog(QFileDialog* dialog);
// "303 字节", "16.2 KB", "3.5 MB".
QString FileSizeText(qint64 bytes);

// The picture open and save dialogs, with a preview of the selected picture
// (TPictureFileDialog). Empty when the user cancelled.
QString OpenPictureFile(const QString& caption, const QString& folder, QWidget* parent = nullptr);
QStringList OpenPictureFiles(const QString& caption, const QString& folder, QWidget* parent = nullptr);
// Proposes the file name; an entered name without an extension gets the
// default suffix.
QString SavePictureFile(const QString& caption, const QString& proposed, const QString& defaultSuffix,
                        QWidget* parent = nullptr);

// Filters of the shared picture and sound dialogs: only picture formats the
// program can read (open) or write (save) are offered.
QString PictureOpenFilter();
QString PictureSaveFilter();
QString SoundFilter();

} // namespace TSharedDialogs
