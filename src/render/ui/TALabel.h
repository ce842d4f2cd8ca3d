// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TACustomLabel.h"

// A text element the operator adds in the designer.
class TALabel : public TACustomLabel
{
    Q_OBJECT
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "Caption,Font,Effect,Direction,Alignment,Layout,FillColor,StratAlpha,EndAlpha,GradualStyle,Border,"
                "Offset,AutoSize,UserVisible,VisibleCondition,Locked")

public:
    Q_INVOKABLE explicit TALabel(QWidget* parent = nullptr);
};
