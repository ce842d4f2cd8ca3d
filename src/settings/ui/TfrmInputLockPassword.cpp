// SPDX-License-Identifier: GPL-3.0-or-later
#include "TfrmInputLockPassword.h"

#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"
#include "settings/ui/AccessDialogSupport.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Locks the whole desktop behind a password. LockScreen sets m_locked, spans the window over all
// screens and runs it modally until accept finds a matching password. Each show reloads the stored
// passwords, shows the hint only when both are empty, centres the panel on the primary screen and
// grabs keyboard and mouse one turn of the event loop later; hideEvent releases the grab. reject
// does nothing, and Escape and closeEvent are refused until m_unlocking is set. done passes
// through only in that case or while the dialog is hidden. The window is painted in the dark cover
// colour around the light panel.
const QColor kCover(0x10, 0x10, 0x18);
const QColor kPanel(0xF0, 0xF0, 0xF0);
} // namespace

TfrmInputLockPassword::TfrmInputLockPassword(TPasswordSource passwords, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_passwords(std::move(passwords))
{
    setObjectName(QStringLiteral("frmInputLockPassword"));
    setWindowTitle(QStringLiteral("屏幕保护"));
    setModal(true);
    m_message = [this](const QString& text) { TSharedDialogs::ShowMsg(text, QMessageBox::Warning, this); };

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlLock"));
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, kPanel);
    m_panel->setPalette(pal);

    auto* caption = new QLabel(QStringLiteral("屏幕保护"), m_panel);
    caption->setObjectName(QStringLiteral("lbCaption"));
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    captionFont.setPixelSize(18);
    caption->setFont(captionFont);
    auto* label = new QLabel(QStringLiteral("当前屏幕已被锁定，请输入开锁密码："), m_panel);
    label->setObjectName(QStringLiteral("lbPrompt"));
    m_edit = AccessDialogSupport::MakePasswordEdit(QStringLiteral("edPassword"), m_panel);
    m_ok = TDialogParts::MakeButton(TDialogParts::OkText(), QStringLiteral("btOK"), m_panel,
                                    AccessDialogSupport::kButtonWidth);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TfrmInputLockPassword::accept);
    // Return in the field reaches the default button; a returnPressed
    // connection as well would check the entry twice, the second time with
    // the field already cleared.
    m_hint = new QLabel(QStringLiteral("默认密码为空，请在“系统选项设置”->“高级”页面中设置密码"), m_panel);
    m_hint->setObjectName(QStringLiteral("lbHint"));
    m_hint->setStyleSheet(QStringLiteral("color: #800000;"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    row->addWidget(m_ok);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(caption);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(m_hint);
}

void TfrmInputLockPassword::LockScreen()
{
    m_locked = true;
    coverScreens();
    exec();
    m_locked = false;
}

void TfrmInputLockPassword::coverScreens()
{
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens()) {
        area = area.united(screen->geometry());
    }
    // With no screens reported the union stays empty, and a fixed 800×600 area is used.
    if (area.isEmpty()) {
        area = QRect(0, 0, 800, 600);
    }
    setGeometry(area);
    // The panel sits in the middle of the primary screen, where the operator
    // looks.
    m_panel->adjustSize();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect home = primary ? primary->geometry() : area;
    // The panel is at least 460 pixels wide and only as tall as its contents need.
    QRect panel(QPoint(), m_panel->sizeHint().expandedTo(QSize(460, 0)));
    // The window's origin is the union's top-left, so the primary screen's centre is moved into
    // window coordinates: with a 1920-wide screen at x=-1920 left of a 1920-wide primary at 0, the
    // centre x 959 becomes 2879.
    panel.moveCenter(home.center() - area.topLeft());
    m_panel->setGeometry(panel);
}

void TfrmInputLockPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set here as well, so a plain exec without LockScreen also counts as locked; m_unlocking is
    // cleared so the refusals hold again.
    m_locked = true;
    m_unlocking = false;
    // Passwords are read on every show, so a password set since the last lock applies at once.
    const TStoredPasswords passwords = m_passwords();
    m_hint->setVisible(passwords.bothEmpty());
    m_panel->adjustSize();
    coverScreens();
    AccessDialogSupport::ClearAndFocus(m_edit);
    raise();
    activateWindow();
    // The window system takes a grab only once the window is mapped.
    QTimer::singleShot(0, this, [this]() {
        // If the lock was closed before the timer fired, no grab is taken.
        if (isVisible()) {
            grabInput(true);
        }
    });
}

void TfrmInputLockPassword::hideEvent(QHideEvent* event)
{
    grabInput(false);
    QDialog::hideEvent(event);
}

void TfrmInputLockPassword::grabInput(bool on)
{
    // With grabs turned off, neither taking nor releasing does anything.
    if (!m_grabInput) {
        return;
    }
    // Window grabs: everything goes to this window and inside it to the
    // focused field and the button as usual.
    if (QWindow* window = windowHandle()) {
        window->setKeyboardGrabEnabled(on);
        window->setMouseGrabEnabled(on);
    }
}

void TfrmInputLockPassword::accept()
{
    // Either password unlocks; the field is cleared before the outcome is acted on.
    const bool match = m_passwords().Accepts(TPasswordMode::pmEither, m_edit->text());
    m_edit->setText(QString());
    if (match) {
        // QDialog::done is called directly, past this class's done; m_unlocking lets any close
        // event that follows through.
        m_unlocking = true;
        m_locked = false;
        QDialog::done(QDialog::Accepted);
        return;
    }
    // The message box needs the keyboard while it shows.
    grabInput(false);
    m_message(QStringLiteral("密码错误，请重新输入！"));
    // The grab is taken back only while the lock still shows.
    if (isVisible()) {
        activateWindow();
        grabInput(true);
    }
    AccessDialogSupport::ClearAndFocus(m_edit);
}

// Left empty, so Esc or any other reject path keeps the lock up.
void TfrmInputLockPassword::reject() { }

void TfrmInputLockPassword::done(int result)
{
    // Without an accepted password this passes through only while hidden, so it never closes a
    // visible lock.
    if (m_unlocking || !isVisible()) {
        QDialog::done(result);
    }
}

void TfrmInputLockPassword::closeEvent(QCloseEvent* event)
{
    // A close request from the window system is ignored until an accepted password has set
    // m_unlocking.
    if (m_unlocking) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmInputLockPassword::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed here, before QDialog would turn it into reject.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInputLockPassword::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole window is covered; the panel fills its own background because of
    // autoFillBackground.
    painter.fillRect(rect(), kCover);
}
