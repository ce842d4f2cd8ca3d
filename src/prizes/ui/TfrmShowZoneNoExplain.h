// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

// "抽奖名单区号说明": a picture that shows where zone numbers are set.
class TfrmShowZoneNoExplain : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPictureWidth = 400;
    static constexpr int kPictureHeight = 280;

    explicit TfrmShowZoneNoExplain(const QString& systemMediaPath, QWidget* parent = nullptr);

    QLabel* pictureLabel() const { return m_picture; }

private:
    QLabel* m_picture;
};
