// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawState.h"

QString DrawStateCaption(TDrawState state)
{
    // dsPrizeWinners and dsAllWinners share the "中奖名单" caption; a value outside the enumerators
    // gives an empty caption.
    switch (state) {
    case dsReady:
        return QStringLiteral("开始");
    case dsRolling:
        return QStringLiteral("停止");
    case dsContinue:
        return QStringLiteral("继续");
    case dsNextPrize:
        return QStringLiteral("下一奖项");
    case dsPrizeWinners:
    case dsAllWinners:
        return QStringLiteral("中奖名单");
    case dsClose:
        return QStringLiteral("关闭");
    }
    return {};
}
