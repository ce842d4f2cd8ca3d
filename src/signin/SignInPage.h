// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signin/SignInRules.h"

#include <QByteArray>
#include <QString>

namespace SignInPage {

// The phone page: one self-contained UTF-8 HTML document (no outside
// resources) that posts the form to "<its own address>/signin" and shows the
// answer. The title is escaped; nothing else from outside reaches it.
QByteArray Html(const QString& title, TSignInMode mode);

} // namespace SignInPage
