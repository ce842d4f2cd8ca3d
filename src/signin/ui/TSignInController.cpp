// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/ui/TSignInController.h"

#include <QMetaObject>
#include <QPointer>

// The listener holds a QPointer rather than this, so a record that arrives after the controller is
// gone is dropped instead of being delivered to a destroyed object.
TSignInController::TSignInController(const TAppPaths& paths, std::function<QString()> title, QObject* parent)
    : QObject(parent)
    , m_paths(paths)
    , m_title(std::move(title))
{
    // The service calls this on its database thread; the record travels to
    // the UI thread in a queued call.
    QPointer<TSignInController> self(this);
    m_service.setListener([self](const TSignInRecord& record) {
        if (self) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, record]() {
                    // Checked again on the UI thread, because the controller may be destroyed
                    // between queuing the call and running it.
                    if (self) {
                        Q_EMIT self->SignedIn(record);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

TSignInController::~TSignInController()
{
    // Stops the service while the controller's members still exist.
    m_service.stop();
}

bool TSignInController::Apply(QString* error)
{
    const QString file = TSignInSettings::FileName(m_paths);
    bool tokenMade = false;
    QString loadError;
    // tokenMade reports that Load had to create a token; a failed load stops any running service
    // and returns the load reason.
    if (!m_settings.Load(file, &loadError, &tokenMade)) {
        Stop();
        if (error) {
            *error = loadError;
        }
        return false;
    }
    // A newly made token is written back at once, so the sign-in address stays the same on the
    // next start; if that write fails, the service is stopped.
    if (tokenMade && !m_settings.Save(file, &loadError)) {
        Stop();
        if (error) {
            *error = loadError;
        }
        return false;
    }
    // Every successful read stops the service first, so changed settings take effect through a
    // fresh start, and disabled settings leave it stopped with an empty status.
    m_service.stop();
    if (!m_settings.Enabled) {
        Q_EMIT StatusChanged(QString());
        return true;
    }
    TSignInServiceOptions options;
    options.DatabaseFile = m_paths.DatabaseFile;
    options.Group_ID = m_settings.Group_ID;
    options.Mode = m_settings.Mode;
    options.Bind = m_settings.Bind;
    options.Port = m_settings.Port;
    options.Token = m_settings.Token;
    // The title is asked for on each Apply; it is empty when no title function was given.
    options.Title = m_title ? m_title() : QString();
    QString startError;
    const bool ok = m_service.start(options, &startError);
    // A status is announced on failure too, so listeners see the failure line instead of a stale
    // address.
    Q_EMIT StatusChanged(ok ? statusText() : QStringLiteral("签到服务未能启动"));
    if (!ok && error) {
        *error = startError;
    }
    return ok;
}

void TSignInController::Stop()
{
    m_service.stop();
    Q_EMIT StatusChanged(QString());
}

QString TSignInController::statusText() const
{
    return isRunning() ? QStringLiteral("签到服务运行中：%1").arg(m_service.hostPort()) : QString();
}
