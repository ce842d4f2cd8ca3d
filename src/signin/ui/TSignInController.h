// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TAppPaths.h"
#include "signin/TSignInService.h"
#include "signin/TSignInSettings.h"

#include <QObject>

// The program's guest sign-in service: started and stopped as the folder's
// sign-in settings say, stopped when the program closes. Sign-ins are
// announced on the UI thread; the service itself never runs there.
class TSignInController : public QObject
{
    Q_OBJECT

public:
    TSignInController(const TAppPaths& paths, std::function<QString()> title, QObject* parent = nullptr);
    ~TSignInController() override;

    // Reads the settings again and starts, restarts or stops the service.
    // False with the reason when it should run and could not start.
    bool Apply(QString* error);
    void Stop();

    bool isRunning() const { return m_service.isRunning(); }
    // The address with its token (for the QR code and the wall).
    QString address() const { return m_service.address(); }
    // "签到服务运行中：192.168.1.20:8848", or empty while stopped.
    QString statusText() const;
    const TSignInSettings& settings() const { return m_settings; }
    const TAppPaths& paths() const { return m_paths; }

Q_SIGNALS:
    void SignedIn(const TSignInRecord& record);
    void StatusChanged(const QString& text);

private:
    TAppPaths m_paths;
    std::function<QString()> m_title;
    TSignInSettings m_settings;
    TSignInService m_service;
};
