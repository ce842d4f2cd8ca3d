// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ui/TACustomImage.h"

// A picture the operator adds in the designer, with rotation and mirroring.
class TAImage : public TACustomImage
{
    Q_OBJECT
    Q_CLASSINFO("StoredProperties",
                "Name,Tag,Left,Top,Width,Height,Cursor,Hint,HelpType,HelpKeyword,HelpContext,CName,"
                "PictureName,Proportional,Stretch,AutoSize,RotateAngle,HorzMirror,VertMirror,FillColor,StratAlpha,"
                "EndAlpha,GradualStyle,UserVisible,VisibleCondition,Locked")

public:
    Q_INVOKABLE explicit TAImage(QWidget* parent = nullptr);
};
