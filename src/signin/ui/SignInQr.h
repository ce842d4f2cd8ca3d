// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace SignInQr {

// The QR code of the text (libqrencode, error correction level M) as a
// black-on-white image of size x size pixels with a quiet zone of four
// modules; a null image when the text does not fit a QR code.
QImage Image(const QString& text, int size);

} // namespace SignInQr
