// SPDX-License-Identifier: GPL-3.0-or-later
#include "TACouplets.h"

TACouplets::TACouplets(QWidget* parent)
    : TACustomLabel(parent)
{
    setTextLayout(tlCenter);
    setAlignment(taCenter);
    setDirection(fdVertical);
    setFillColor(kRed);
    // m_alpha starts at 0, so this call differs and sets both gradient ends to kDefaultAlpha.
    setAlpha(kDefaultAlpha);
    setBorder(kDefaultBorder);
    setVerticalAllowance(kVerticalAllowance);
}

void TACouplets::setAlpha(quint8 alpha)
{
    // An unchanged alpha does nothing, even if the ends were set apart directly.
    if (m_alpha != alpha) {
        m_alpha = alpha;
        setStratAlpha(alpha);
        setEndAlpha(alpha);
        ContentChanged();
    }
}
