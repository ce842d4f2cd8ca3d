// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/BackgroundRead.h"

#include "core/ui/TWaitCursor.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>

#include <memory>

namespace BackgroundRead {

namespace {

// Until the progress window shows, its modality does not hold: the
// operator's clicks and keys would reach the window that started the read
// (a second import on top of the first). They are swallowed meanwhile; the
// wait cursor says why.
class TInputBlocker : public QObject
{
public:
    explicit TInputBlocker(const QWidget* allowed)
        : m_allowed(allowed)
    {
        qApp->installEventFilter(this);
    }
    ~TInputBlocker() override { qApp->removeEventFilter(this); }
    TInputBlocker(const TInputBlocker&) = delete;
    TInputBlocker& operator=(const TInputBlocker&) = delete;

private:
    const TWaitCursor m_wait;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Close: {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            const bool inside = widget && (widget == m_allowed || m_allowed->isAncestorOf(widget));
            if (inside) {
                return false;
            }
            if (event->type() == QEvent::Close) {
                // A popup left open (a file name's completion list) must
                // close: showing the modal progress window closes popups
                // until none is left, and would never end. Any other window
                // is told it stays open, not left to believe it closed.
                const auto* window = qobject_cast<const QWindow*>(watched);
                if ((widget && widget->windowType() == Qt::Popup) || (window && window->type() == Qt::Popup)) {
                    return false;
                }
                event->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    const QWidget* m_allowed;
};

} // namespace

bool run(QWidget* parent, const QString& text, const TWork& work)
{
    std::atomic<bool> stop{false};
    const std::unique_ptr<QThread> thread(QThread::create([&work, &stop]() { work(stop); }));

    QProgressDialog progress(text, QStringLiteral("取消"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("backgroundReadProgress"));
    progress.setWindowTitle(QStringLiteral("读取文件"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kShowAfterMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumWidth(360);
    // Starts the clock of the minimum duration: without a value the dialog
    // would wait for its default four seconds.
    progress.setValue(0);

    const TInputBlocker blocker(&progress);
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&progress, &stop]() {
        stop = true;
        // The dialog hides itself on cancel; it stays up saying why the
        // window is still busy until the reader has let go.
        progress.setLabelText(QStringLiteral("正在取消……"));
        progress.show();
    });
    thread->start();
    loop.exec();
    thread->wait();
    return !stop.load();
}

} // namespace BackgroundRead
