// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/ui/THelpWindow.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("帮助和支持"));
    // Over the full-screen draw window, like the program's message boxes.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_browser = new QTextBrowser(this);
    // The browser follows no link by itself: each click comes to followLink, which keeps help
    // pages in the window and hands the rest to the opener.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpWindow::followLink);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
}

bool THelpWindow::ShowFile(const QString& fileName)
{
    // An absolute path makes the URL equal to source() when the same file is shown again, even if
    // it was named relatively.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    // Read anew each time: the file may have been replaced meanwhile.
    m_browser->clearHistory();
    if (m_browser->source() == url) {
        m_browser->reload();
    } else {
        m_browser->setSource(url, QTextDocument::HtmlResource);
    }
    // An empty document (a missing, unreadable or empty file) counts as a failure and returns
    // before show().
    if (m_browser->document()->isEmpty()) {
        return false;
    }
    // Size and place are set only when the window comes up, so a window already open keeps where
    // it was moved and how it was sized.
    if (!isVisible()) {
        // Most of the screen, never more than it.
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // For example, the 1024x768 fallback gives 921x691, while a 1920x1040 area gives 1728x936,
        // cut to 960x760.
        resize(qMin(960, room.width() * 9 / 10), qMin(760, room.height() * 9 / 10));
        move(room.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    return true;
}

void THelpWindow::followLink(const QUrl& link)
{
    // A relative link resolves against the current page, so "other.html#part" names a file beside
    // it and "#part" names the current file.
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile() || target.scheme().isEmpty()) {
        // toLocalFile drops the fragment, so only the file itself has to exist; the browser then
        // scrolls to the anchor.
        if (QFileInfo::exists(target.toLocalFile())) {
            m_browser->setSource(target);
            return;
        }
        if (m_showMessage) {
            m_showMessage(QStringLiteral("找不到帮助页面：%1").arg(target.toLocalFile()));
        }
        return;
    }
    // An opener that is unset or reports failure leads to the message; without a message hook the
    // failure passes silently.
    if (!m_openExternal || !m_openExternal(target)) {
        if (m_showMessage) {
            m_showMessage(QStringLiteral("无法打开链接：%1\n请在有浏览器的电脑上打开。").arg(target.toString()));
        }
    }
}
