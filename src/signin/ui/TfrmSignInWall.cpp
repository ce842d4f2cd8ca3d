// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/ui/TfrmSignInWall.h"

#include "core/TfrmPublic.h"
#include "core/db/TLotteryDatabase.h"
#include "core/ui/TSharedDialogs.h"
#include "signin/ui/SignInQr.h"
#include "signin/ui/TSignInController.h"
#include "storage/TAtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// Background of guest bubbles at rest; arriving guests use a red fill instead.
const QColor kPanel(0, 0, 0, 150);
const QColor kGold(255, 214, 102);

QFont sized(int pixels, bool bold = false)
{
    QFont f = QGuiApplication::font();
    // Sizes are fractions of the window height; the floor of 8 pixels keeps text drawable in very
    // small windows.
    f.setPixelSize(std::max(pixels, 8));
    f.setBold(bold);
    return f;
}

} // namespace

TfrmSignInWall::TfrmSignInWall(TfrmPublic& data, TSignInController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_data(data)
    , m_controller(controller)
    , m_timer(new QTimer(this))
    , m_arrival(new QVariantAnimation(this))
    , m_print(new QPushButton(QStringLiteral("打印二维码"), this))
    , m_pdf(new QPushButton(QStringLiteral("保存为PDF"), this))
    , m_close(new QPushButton(QStringLiteral("关闭签到墙"), this))
{
    setObjectName(QStringLiteral("TfrmSignInWall"));
    setWindowTitle(QStringLiteral("签到墙"));
    // paintEvent covers the whole widget with the background pixmap, so Qt need not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_print->setObjectName(QStringLiteral("btPrintQr"));
    m_pdf->setObjectName(QStringLiteral("btSaveQrPdf"));
    m_close->setObjectName(QStringLiteral("btCloseWall"));
    for (QPushButton* b : {m_print, m_pdf, m_close}) {
        // The buttons take no focus, so keys such as Escape reach the wall's keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton{color:white;background:rgba(0,0,0,120);border:1px solid "
                                        "rgba(255,255,255,90);border-radius:6px;padding:6px 14px;font-size:15px}"
                                        "QPushButton:hover{background:rgba(200,30,30,200)}"));
    }
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_print, &QPushButton::clicked, this, &TfrmSignInWall::printToPrinter);
    connect(m_pdf, &QPushButton::clicked, this, &TfrmSignInWall::saveAsPdf);
    // Proposes a file named 签到二维码.pdf in the program folder; setPdfChooser replaces this.
    m_pdfChooser = [this]() {
        return QFileDialog::getSaveFileName(this, QStringLiteral("保存签到二维码"),
                                            QDir(m_data.paths().AppPath).filePath(QStringLiteral("签到二维码.pdf")),
                                            QStringLiteral("PDF 文件 (*.pdf)"));
    };

    // Runs only while the wall is shown; showEvent starts it and hideEvent stops it.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmSignInWall::Refresh);
    connect(&m_controller, &TSignInController::SignedIn, this, [this]() {
        // A hidden wall ignores the signal; it reads the state afresh in ShowWall.
        if (isVisible()) {
            Refresh();
        }
    });
    // Repaints so the card switches between the code and the "not enabled" hint, since paintEvent
    // checks isRunning.
    connect(&m_controller, &TSignInController::StatusChanged, this, [this]() { update(); });
    m_arrival->setDuration(700);
    m_arrival->setStartValue(0.0);
    m_arrival->setEndValue(1.0);
    m_arrival->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_arrival, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_arrivalProgress = v.toDouble();
        // Each animation step repaints only the guest list's area.
        update(listRect());
    });
    // When the slide ends, no guest counts as arriving any more, so every bubble is drawn at rest.
    connect(m_arrival, &QVariantAnimation::finished, this, [this]() { m_arriving = 0; });
}

void TfrmSignInWall::ShowWall(bool fullScreen)
{
    // Forgets the shown guests, the read mark and the photos, so Refresh reads the newest guests
    // from the start.
    m_guests.clear();
    m_lastSeq = 0;
    m_photos.clear();
    Refresh();
    // Whatever Refresh found is shown at rest, without sliding in.
    m_arriving = 0;
    m_arrivalProgress = 1.0;
    if (fullScreen) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            setGeometry(screen->geometry());
        }
        showFullScreen();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TfrmSignInWall::Refresh()
{
    const int groupId = m_controller.settings().Group_ID;
    TLotteryDatabase* db = m_data.database();
    // Without a database, the counts and guests already shown are kept, and the problem line
    // explains why.
    if (!db || !db->isOpen()) {
        m_problem = QStringLiteral("抽奖数据库没有打开");
        update();
        return;
    }
    TSignInStore store(*db);
    TDbError error;
    QList<TSignInRecord> fresh;
    // Counts fill m_signedIn and m_total; signedInAfter is given m_lastSeq and kShownGuests, so at
    // most 12 records come back per read.
    if (!store.counts(groupId, &m_signedIn, &m_total, &error)
        || !store.signedInAfter(groupId, m_lastSeq, kShownGuests, &fresh, &error)) {
        m_problem = QStringLiteral("读取签到记录失败：") + error.message;
        update();
        return;
    }
    m_problem.clear();
    const QString address = m_controller.address();
    // The QR image is rebuilt only when the address changes; a stopped service gives an empty
    // address and a null image, and the card shows the hint.
    if (address != m_qrText) {
        m_qrText = address;
        m_qr = address.isEmpty() ? QImage() : SignInQr::Image(address, 600);
        update();
    }
    if (fresh.isEmpty()) {
        // Nothing new: only the band above the list (title, card top, count) is repainted for the
        // new counts.
        update(QRect(0, 0, width(), listRect().top()));
        return;
    }
    // fresh is taken as newest first, like m_guests, so its first Seq becomes the mark for the
    // next read.
    m_lastSeq = fresh.first().Seq;
    m_guests = fresh + m_guests;
    // For example, 10 shown plus 5 new makes 15; the 3 oldest are dropped to keep 12.
    if (m_guests.size() > kShownGuests) {
        m_guests.resize(kShownGuests);
    }
    for (const TSignInRecord& r : std::as_const(fresh)) {
        // Each photo file is loaded once. Relative names are resolved against the program folder.
        // A photo that fails to load is stored as a null image, so it is not tried again.
        if (!r.ImageFile.isEmpty() && !m_photos.contains(r.ImageFile)) {
            const QString file =
                QFileInfo(r.ImageFile).isAbsolute() ? r.ImageFile : QDir(m_data.paths().AppPath).filePath(r.ImageFile);
            QImage photo(file);
            m_photos.insert(r.ImageFile,
                            photo.isNull()
                                ? QImage()
                                : photo.scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        }
    }
    // A first read shows who is there; later ones slide in.
    m_arriving = isVisible() ? int(std::min<qsizetype>(fresh.size(), kShownGuests)) : 0;
    // Restarts the slide from the beginning, even if an earlier one was still running.
    if (m_arriving > 0) {
        m_arrival->stop();
        m_arrivalProgress = 0.0;
        m_arrival->start();
    }
    update();
}

QStringList TfrmSignInWall::shownNames() const
{
    QStringList names;
    for (const TSignInRecord& r : m_guests) {
        // Number is the text drawn as each guest's name.
        names << r.Number;
    }
    return names;
}

QRect TfrmSignInWall::qrRect() const
{
    // For a 1920×1080 window: top 194, side min(768, 669) = 669, left 115.
    const int top = height() * 18 / 100;
    const int side = std::min(width() * 40 / 100, height() * 62 / 100);
    return QRect(width() * 6 / 100, top, side, side);
}

QRect TfrmSignInWall::listRect() const
{
    const QRect qr = qrRect();
    // Continuing the 1920×1080 example: left 879, top 323, width 945, height 649.
    const int left = qr.right() + width() * 5 / 100;
    const int top = qr.top() + height() * 12 / 100;
    return QRect(left, top, width() - left - width() * 5 / 100, height() - top - height() * 10 / 100);
}

void TfrmSignInWall::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Dropped so the next paint rebuilds the background at the new size.
    m_background = QPixmap();
    layoutButtons();
}

void TfrmSignInWall::layoutButtons()
{
    const int margin = 16;
    int x = width() - margin;
    // Placed right to left from the bottom-right corner, 16 px from the edges and 10 px apart:
    // close rightmost, then PDF, then print.
    for (QPushButton* b : {m_close, m_pdf, m_print}) {
        b->adjustSize();
        x -= b->width();
        b->move(x, height() - b->height() - margin);
        x -= 10;
    }
}

void TfrmSignInWall::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void TfrmSignInWall::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    m_arrival->stop();
    QWidget::hideEvent(event);
}

void TfrmSignInWall::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmSignInWall::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Partial updates, such as the list area during a slide, draw only inside their region.
    p.setClipRegion(event->region());
    // The background is built on the first paint and after each resize. The media picture is
    // scaled to fill the window, or a red gradient is used when the picture cannot be loaded. Both
    // are then darkened by a translucent black layer.
    if (m_background.isNull() || m_background.size() != size()) {
        m_background = QPixmap(size());
        QPainter bg(&m_background);
        QString file = m_data.paths().MediaPath + m_data.settings().BackgroundPicture;
        QImage picture(file);
        if (picture.isNull()) {
            QLinearGradient g(0, 0, width(), height());
            g.setColorAt(0, QColor(150, 16, 24));
            g.setColorAt(1, QColor(220, 70, 40));
            bg.fillRect(rect(), g);
        } else {
            bg.drawImage(rect(), picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        }
        bg.fillRect(rect(), QColor(0, 0, 0, 60));
    }
    p.drawPixmap(0, 0, m_background);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Title.
    const int h = height();
    p.setPen(kGold);
    p.setFont(sized(h * 7 / 100, true));
    const QString title =
        m_data.settings().MainTitle.isEmpty() ? QStringLiteral("欢迎光临") : m_data.settings().MainTitle;
    // A long title is cut with an ellipsis at 92% of the width.
    p.drawText(QRect(0, h * 3 / 100, width(), h * 11 / 100), Qt::AlignCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(title, Qt::ElideRight, width() * 92 / 100));

    // QR code card.
    const QRect qr = qrRect();
    // The white card reaches 12 px around the code and 11% of the height below it, for the caption
    // and the address.
    const QRect card = qr.adjusted(-12, -12, 12, h * 11 / 100);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 14, 14);
    p.fillPath(cardPath, Qt::white);
    // The code is drawn only while the service runs, so a stale image never invites scans after a
    // stop.
    if (!m_qr.isNull() && m_controller.isRunning()) {
        p.drawImage(qr, m_qr);
        p.setPen(QColor(60, 60, 60));
        p.setFont(sized(h * 30 / 1000, true));
        p.drawText(QRect(card.left(), qr.bottom() + 4, card.width(), h * 45 / 1000), Qt::AlignCenter,
                   QStringLiteral("微信或手机相机扫码签到"));
        p.setFont(sized(h * 18 / 1000));
        p.setPen(QColor(110, 110, 110));
        // The address has no spaces, so it is wrapped at any character.
        p.drawText(QRect(card.left() + 8, qr.bottom() + 4 + h * 45 / 1000, card.width() - 16, h * 55 / 1000),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, m_qrText);
    } else {
        p.setPen(QColor(150, 20, 20));
        p.setFont(sized(h * 32 / 1000, true));
        p.drawText(card.adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("签到服务未开启\n\n请在“系统选项设置”的“签到”页中开启手机扫码签到"));
    }

    // Count.
    const QRect list = listRect();
    p.setPen(Qt::white);
    p.setFont(sized(h * 6 / 100, true));
    // The count sits in the band between the card's top and the list's top.
    const QRect countRect(list.left(), qr.top(), list.width(), list.top() - qr.top());
    p.drawText(countRect, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("已签到 %1 / %2").arg(m_signedIn).arg(m_total));
    if (!m_problem.isEmpty()) {
        p.setFont(sized(h * 22 / 1000));
        p.setPen(QColor(255, 200, 200));
        p.drawText(countRect.adjusted(0, 0, 0, h * 3 / 100), Qt::AlignLeft | Qt::AlignBottom, m_problem);
    }

    // Newest guests; those arriving slide down from above and fade in.
    p.save();
    p.setClipRect(list);
    // In the example list of 945×649, rows are 108 px; 945 is not over 972, so there is 1 column
    // of 6 rows. A list wider than 9 rows' height gets 2 columns.
    const int rowHeight = std::max(list.height() / 6, 30);
    const int columns = list.width() > rowHeight * 9 ? 2 : 1;
    const int rows = std::max(1, list.height() / rowHeight);
    const int cellWidth = list.width() / columns;
    const double shift = (1.0 - m_arrivalProgress) * rowHeight;
    for (int i = 0; i < m_guests.size() && i < rows * columns; ++i) {
        const TSignInRecord& g = m_guests.at(i);
        // Cells fill the first column top to bottom before the second.
        const int column = i / rows;
        const int row = i % rows;
        QRect cell(list.left() + column * cellWidth, list.top() + row * rowHeight, cellWidth - 12, rowHeight - 10);
        // While guests arrive, older rows start rowHeight × (1 − progress) lower and arriving rows
        // start as much higher, fading in. At progress 0.5 with 108 px rows, both are 54 px off at
        // half opacity. With nothing arriving, min(m_arriving, 1) is 0 and nothing moves.
        if (i >= m_arriving) {
            cell.translate(0, int(shift * std::min(m_arriving, 1)));
        } else {
            cell.translate(0, int(-shift));
            p.setOpacity(m_arrivalProgress);
        }
        QPainterPath bubble;
        bubble.addRoundedRect(cell, 10, 10);
        p.fillPath(bubble, i < m_arriving ? QColor(200, 30, 30, 200) : kPanel);
        int textLeft = cell.left() + 16;
        const QImage photo = m_photos.value(g.ImageFile);
        if (!photo.isNull()) {
            // The round photo is the cell height less 12; the name then starts 14 px right of it.
            const int side = cell.height() - 12;
            QPainterPath clip;
            const QRect photoRect(cell.left() + 8, cell.top() + 6, side, side);
            clip.addEllipse(photoRect);
            p.save();
            p.setClipPath(clip, Qt::IntersectClip);
            p.drawImage(photoRect, photo);
            p.restore();
            textLeft = photoRect.right() + 14;
        }
        p.setPen(Qt::white);
        p.setFont(sized(cell.height() * 48 / 100, true));
        const QRect nameRect(textLeft, cell.top(), cell.right() - textLeft - 8, cell.height());
        // The name may take only 70% of the width, leaving room for the time drawn right-aligned
        // in the same rectangle.
        p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(g.Number, Qt::ElideRight, nameRect.width() * 70 / 100));
        p.setFont(sized(cell.height() * 26 / 100));
        p.setPen(QColor(255, 230, 180));
        p.drawText(nameRect, Qt::AlignRight | Qt::AlignVCenter, g.Time.mid(11, 5));
        // Reset for every row, since arriving rows change the opacity.
        p.setOpacity(1.0);
    }
    if (m_guests.isEmpty()) {
        p.setPen(QColor(255, 255, 255, 200));
        p.setFont(sized(h * 3 / 100));
        p.drawText(list, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("等待嘉宾签到…"));
    }
    // Drops the list clip set after save.
    p.restore();
}

void TfrmSignInWall::paintCard(QPainter& p, const QRect& page) const
{
    const QString title =
        m_data.settings().MainTitle.isEmpty() ? QStringLiteral("欢迎光临") : m_data.settings().MainTitle;
    QFont f = QGuiApplication::font();
    // All card sizes are fractions of the page, so the printer and the 300 dpi PDF give the same
    // layout.
    f.setPixelSize(page.height() / 22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(page.left(), page.top(), page.width(), page.height() / 8), Qt::AlignCenter | Qt::TextWordWrap,
               title);
    // The code takes up to 80% of the width or 60% of the height, centred, from a seventh of the
    // way down.
    const int side = std::min(page.width() * 8 / 10, page.height() * 6 / 10);
    const QRect qr(page.left() + (page.width() - side) / 2, page.top() + page.height() / 7, side, side);
    // Rendered again at 1200 px, not the 600 px screen image, for print sharpness.
    p.drawImage(qr, SignInQr::Image(m_qrText, 1200));
    f.setPixelSize(page.height() / 30);
    p.setFont(f);
    p.drawText(QRect(page.left(), qr.bottom() + page.height() / 40, page.width(), page.height() / 16), Qt::AlignCenter,
               QStringLiteral("扫码签到，签到后即可参与抽奖"));
    f.setBold(false);
    f.setPixelSize(page.height() / 60);
    p.setFont(f);
    p.drawText(QRect(page.left(), qr.bottom() + page.height() / 10, page.width(), page.height() / 12),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, m_qrText);
}

bool TfrmSignInWall::PrintCard(const QString& pdfFile, QString* error)
{
    // m_qrText comes from the last Refresh, so a service started since then has nothing to print
    // until the next read.
    if (!m_controller.isRunning() || m_qrText.isEmpty()) {
        if (error) {
            *error = QStringLiteral("签到服务未开启，没有可打印的签到二维码");
        }
        return false;
    }
    if (pdfFile.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("打印签到二维码"));
        if (dialog.exec() != QDialog::Accepted) {
            // A cancelled print dialog is not an error: true with no message.
            return true;
        }
        QPainter p;
        if (!p.begin(&printer)) {
            if (error) {
                *error = QStringLiteral("无法开始打印");
            }
            return false;
        }
        // The paint rect is moved to the origin, because the painter on the printer starts at the
        // paintable area's top-left.
        paintCard(p,
                  printer.pageLayout()
                      .paintRectPixels(printer.resolution())
                      .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
        // The painter ends when it goes out of scope, which finishes the print job.
        return true;
    }
    // Written whole and renamed into place, as every export.
    QBuffer buffer;
    // The PDF is built in memory first, so a failed write leaves no partial file.
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter are destroyed at the closing brace, which completes the PDF in
        // the buffer before its data is taken below.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 300 dpi, writer.width() and writer.height() are the A4 page in device pixels.
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("签到二维码"));
        QPainter p(&writer);
        paintCard(p, QRect(0, 0, writer.width(), writer.height()));
    }
    QString reason;
    if (!TAtomicFile::writeFile(pdfFile, buffer.data(), &reason)) {
        if (error) {
            *error = TAtomicFile::failureText(QStringLiteral("无法保存文件 %1").arg(pdfFile), pdfFile, reason, false);
        }
        return false;
    }
    return true;
}

void TfrmSignInWall::printToPrinter()
{
    QString error;
    if (!PrintCard(QString(), &error)) {
        showMessage(error);
    }
}

void TfrmSignInWall::saveAsPdf()
{
    // Checked before the file dialog, so no file is asked for when there is nothing to save.
    if (!m_controller.isRunning()) {
        showMessage(QStringLiteral("签到服务未开启，没有可保存的签到二维码"));
        return;
    }
    const QString file = m_pdfChooser ? m_pdfChooser() : QString();
    // A cancelled chooser does nothing and shows no message.
    if (file.isEmpty()) {
        return;
    }
    QString error;
    if (!PrintCard(file, &error)) {
        showMessage(error);
    } else {
        showMessage(QStringLiteral("签到二维码已保存到：%1").arg(file));
    }
}

void TfrmSignInWall::showMessage(const QString& text)
{
    TSharedDialogs::ShowMsg(text, QMessageBox::Information, this);
}
