// SPDX-License-Identifier: GPL-3.0-or-later
#include "TCachedBackground.h"

#include "render/ui/TAGraphicControl.h"

#include <QPainter>

void TCachedBackground::Paint(QPainter& graphics, const TAGraphicControl& element)
{
    // With both alphas at zero there is nothing to see, so no image is made.
    if (element.stratAlpha() == 0 && element.endAlpha() == 0) {
        return;
    }
    const TKey key{element.size(), element.fillColor(), element.stratAlpha(), element.endAlpha(),
                   element.gradualStyle()};
    // The image is rebuilt only when the size, colour, alphas or gradient style differ from the
    // last build; otherwise the cached image is drawn.
    if (m_image.isNull() || !(key == m_key)) {
        m_key = key;
        m_image = QImage(key.size, QImage::Format_ARGB32_Premultiplied);
        // A zero size gives a null image, so nothing is drawn and the next paint tries again.
        if (m_image.isNull()) {
            return;
        }
        m_image.fill(Qt::transparent);
        QPainter painter(&m_image);
        element.FillBackground(painter);
    }
    graphics.drawImage(QPoint(0, 0), m_image);
}
