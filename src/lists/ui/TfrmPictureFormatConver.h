// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QButtonGroup;

// "转换图片格式": the format every picture of the list is converted to.
class TfrmPictureFormatConver : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPictureFormatConver(QWidget* parent = nullptr);

    // ".bmp", ".jpg", ".png", ".gif" or ".tif".
    QString extension() const;
    void setExtension(const QString& extension);

private:
    QButtonGroup* m_formats;
};
