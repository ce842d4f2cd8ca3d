// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TACustomImage.h"

// A system picture of the draw window (frame, prize picture, background).
// The draw window sets its picture itself, so the name is not stored.
class TBImage : public TACustomImage
{
    Q_OBJECT
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "Proportional,Stretch,AutoSize,FillColor,StratAlpha,EndAlpha,GradualStyle,UserVisible,Locked")

public:
    Q_INVOKABLE explicit TBImage(QWidget* parent = nullptr);
};
