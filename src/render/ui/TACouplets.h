// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TACustomLabel.h"

// A vertical banner (one of a pair of couplets): centred vertical text on a
// red background of one opacity.
class TACouplets : public TACustomLabel
{
    Q_OBJECT
    Q_PROPERTY(quint8 Alpha READ alpha WRITE setAlpha)
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "Caption,Font,Effect,Direction,FillColor,Alpha,OutLineVisible,OutLineColor,Border,Offset,"
                "AutoSize,UserVisible,VisibleCondition,Locked")

public:
    static constexpr quint8 kDefaultAlpha = 90;
    static constexpr quint8 kDefaultBorder = 10;
    static constexpr int kVerticalAllowance = 50;

    Q_INVOKABLE explicit TACouplets(QWidget* parent = nullptr);

    // The background opacity: sets StratAlpha and EndAlpha alike.
    quint8 alpha() const { return m_alpha; }
    void setAlpha(quint8 alpha);

private:
    quint8 m_alpha = 0;
};
