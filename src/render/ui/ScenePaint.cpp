// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScenePaint.h"

#include <QWidget>

#include <cmath>

namespace ScenePaint {

bool ElementShown(const QWidget& element)
{
    // Hidden counts only when WA_WState_ExplicitShowHide is set, which happens after a hide or
    // show on the element itself.
    return !(element.isHidden() && element.testAttribute(Qt::WA_WState_ExplicitShowHide));
}

int RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, by default nearest with ties to even: 2.5 gives
    // 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

} // namespace ScenePaint
