// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ui/TMessageHooks.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QTextBrowser;

// "帮助和支持": the help pages shown inside the program, so they read the
// same on a machine without a web browser. Links between the pages and to
// places in a page stay in the window; a link out (http, mailto) goes to the
// opener, and the window says so when nothing could open it.
class THelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the file and brings the window up. False when the file does not
    // load (it is then left hidden).
    bool ShowFile(const QString& fileName);
    QTextBrowser* browser() const { return m_browser; }
    // Opens a link that leaves the help; tests replace it.
    void setExternalOpener(std::function<bool(const QUrl&)> opener) { m_openExternal = std::move(opener); }
    void setMessageHook(TShowMessage hook) { m_showMessage = std::move(hook); }

private:
    void followLink(const QUrl& link);

    QTextBrowser* m_browser = nullptr;
    std::function<bool(const QUrl&)> m_openExternal;
    TShowMessage m_showMessage;
};
