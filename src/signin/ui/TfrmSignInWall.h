// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signin/TSignInStore.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QPushButton;
class QTimer;
class QVariantAnimation;
class TfrmPublic;
class TSignInController;

// The sign-in wall (签到墙): a full-screen screen over the draw screen's
// background with the event title, the QR code of the sign-in address, the
// address, "已签到 N / M" and the newest guests arriving on top. New
// sign-ins are read every second (and at once when the service announces
// one); only the list's area is repainted while it moves.
class TfrmSignInWall : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kShownGuests = 12;

    TfrmSignInWall(TfrmPublic& data, TSignInController& controller, QWidget* parent = nullptr);

    // Shows the wall full screen (or in a window for tests) and reads the state.
    void ShowWall(bool fullScreen = true);
    // Reads new sign-ins and the counts.
    void Refresh();

    // Prints the QR code card; a PDF when pdfFile is given. False with the reason.
    bool PrintCard(const QString& pdfFile, QString* error);

    int signedInCount() const { return m_signedIn; }
    int totalCount() const { return m_total; }
    QStringList shownNames() const;
    QPushButton* printButton() const { return m_print; }
    QPushButton* pdfButton() const { return m_pdf; }

    // Chooser of the PDF file name; tests replace it.
    void setPdfChooser(std::function<QString()> chooser) { m_pdfChooser = std::move(chooser); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutButtons();
    void paintCard(QPainter& p, const QRect& page) const;
    QRect listRect() const;
    QRect qrRect() const;
    void printToPrinter();
    void saveAsPdf();
    void showMessage(const QString& text);

    TfrmPublic& m_data;
    TSignInController& m_controller;
    QTimer* m_timer;
    QVariantAnimation* m_arrival;
    QPushButton* m_print;
    QPushButton* m_pdf;
    QPushButton* m_close;
    std::function<QString()> m_pdfChooser;

    QPixmap m_background; // scaled once per size
    QImage m_qr;
    QString m_qrText;
    QList<TSignInRecord> m_guests; // newest first
    QHash<QString, QImage> m_photos;
    qint64 m_lastSeq = 0;
    int m_signedIn = 0;
    int m_total = 0;
    int m_arriving = 0; // guests at the top still sliding in
    double m_arrivalProgress = 1.0;
    QString m_problem;
};
