// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>

class QLabel;

// The program's picture open and save dialog: the file list with a preview
// of the selected picture beside it, its size in pixels and on disk. Only
// formats the program can read (or, saving, write) are offered. Always Qt's
// own dialog, so the preview is there on every desktop.
class TPictureFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    enum TMode {
        pmOpen, // one existing picture
        pmOpenMany, // several existing pictures
        pmSave, // a file name to save a picture as
    };

    TPictureFileDialog(TMode mode, const QString& caption, const QString& folder, QWidget* parent = nullptr);

    // Shows the picture of the file (or says why there is none).
    void showPreview(const QString& file);

    QLabel* previewPicture() const { return m_picture; }
    QLabel* previewText() const { return m_text; }

    // "所有图片格式 (*.png *.jpg …);;PNG文件(*.png);;…": the readable ones.
    static QString openFilter();
    // "PNG文件(*.png);;JPG文件(*.jpg);;…": the writable ones.
    static QString saveFilter();

private:
    QLabel* m_picture;
    QLabel* m_text;
};
