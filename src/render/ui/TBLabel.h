// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TACustomLabel.h"

// A system text element of the draw window. Its caption and visibility
// condition belong to the draw window and are not stored.
class TBLabel : public TACustomLabel
{
    Q_OBJECT
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "Font,Effect,Direction,Alignment,Layout,FillColor,StratAlpha,EndAlpha,GradualStyle,Border,Offset,"
                "AutoSize,UserVisible,Locked")

public:
    Q_INVOKABLE explicit TBLabel(QWidget* parent = nullptr);
};
