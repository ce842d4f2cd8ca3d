// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

struct TSystemSettings;

// The options dialog's winner-list preview, painted by the winner window's
// own list painter from the looks in the settings: one section (title bar
// and names, no photos, no top or bottom picture) laid out for width on the
// window's background, as tall as it comes out.
QImage WinnerListPreview(const TSystemSettings& settings, const QString& customMediaPath, const QString& title,
                         const QStringList& names, int width);
