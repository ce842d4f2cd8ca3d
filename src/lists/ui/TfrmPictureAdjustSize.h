// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

// "图像调整大小": which pictures to resize and to what size. Keeps its
// values between uses.
class TfrmPictureAdjustSize : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPictureAdjustSize(QWidget* parent = nullptr);

    bool allPictures() const;
    bool percentMode() const;
    int boxWidth() const;
    int boxHeight() const;
    bool keepAspect() const;
    int percent() const;

    QRadioButton* allButton() const { return m_all; }
    QRadioButton* singleButton() const { return m_single; }

private:
    QRadioButton* m_all;
    QRadioButton* m_single;
    QRadioButton* m_pixels;
    QRadioButton* m_percentMode;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QCheckBox* m_keep;
    QSpinBox* m_percent;
};
