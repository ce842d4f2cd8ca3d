// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class TfrmPublic;

// The program's main window. It hosts the draw scene; until the scene is
// built it shows the program's title on the maroon backdrop of the stage.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMain(TfrmPublic& dataModule, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    TfrmPublic& m_data;
    QImage m_backdrop;
    QPixmap m_scaledBackdrop;
};
